// The reward toasts: their pictures and texts, the slide up, the wait and the slide down on the
// shared clock, the self-removal, queueing behind the level summary on layer 3, touches passing
// through, the swallowed back key, and a toast taken away early.
#include "DialogFixture.h"

#include "Dialogs/CongratulationsDialog.h"
#include "Dialogs/HintAwardedDialog.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>

namespace {

using dialogtest::DialogFixture;
using ::testing::ElementsAre;

// A float, so that positions worked out from it can go straight into the float comparisons.
constexpr float STAGE_H = 960;
// Length of one clock step in seconds, at 30 steps a second. It also serves as the margin for
// checks just before and just after a step ends.
constexpr double FRAME = 1.0 / 30;

struct ToastCase {
    std::string name;
    // Builds a fresh toast for each test, because a toast is used up when it removes itself, and
    // it must be made after the fixture has installed the services.
    std::function<std::shared_ptr<RewardToast>()> make;
    /// What the toast is expected to show and how long its steps are expected to last.
    RewardToast::Look look;
};

void PrintTo(const ToastCase& c, std::ostream* os) { *os << c.name; }

class RewardToastTest : public DialogFixture {};

class ToastLookTest : public RewardToastTest, public ::testing::WithParamInterface<ToastCase> {};

// The toast is built but never shown, so these checks cover what the constructor sets up: it must
// already be out of sight before the manager puts it on the stage.
TEST_P(ToastLookTest, PictureAndTextStandCentredBelowTheStageUntilShown)
{
    const ToastCase& c = GetParam();
    const auto toast = c.make();
    const auto& picture = toast->picture();
    ASSERT_EQ(picture->texture(), uiPicture(c.look.picture));
    EXPECT_FLOAT_EQ(picture->x(), 320 - picture->width() / 2);
    // The picture sits at the top of the toast's own space, so the toast's y is also the picture's
    // top edge. The slide tests depend on this.
    EXPECT_FLOAT_EQ(picture->y(), 0);

    const auto& text = toast->textField();
    EXPECT_EQ(text->text(), c.look.text);
    EXPECT_FLOAT_EQ(text->x(), picture->x() + c.look.textX);
    EXPECT_FLOAT_EQ(text->y(), picture->y() + c.look.textY);
    EXPECT_FLOAT_EQ(text->boxWidth(), c.look.textWidth);
    EXPECT_FLOAT_EQ(text->boxHeight(), c.look.textHeight);
    EXPECT_EQ(text->fontName(), "Quicksand");
    EXPECT_FLOAT_EQ(text->fontSize(), 44);
    EXPECT_EQ(text->color(), 0xFFFFFFu);
    EXPECT_TRUE(text->autoScale());
    EXPECT_EQ(text->hAlign(), display::HAlign::Center);
    EXPECT_EQ(text->vAlign(), display::VAlign::Center);
    const display::Rectangle bounds = text->textBounds();
    // Text that shrinks to fit may still differ from the box by a rounding error, hence the half
    // unit.
    EXPECT_LE(bounds.width, c.look.textWidth + 0.5f) << "the text fits its box";
    EXPECT_LE(bounds.height, c.look.textHeight + 0.5f);

    EXPECT_FALSE(toast->touchable());
    // 960 + 10 = 970, so the top edge waits 10 below the bottom of the stage.
    EXPECT_FLOAT_EQ(toast->y(), STAGE_H + 10);
    EXPECT_FLOAT_EQ(toast->offScreenY(), STAGE_H + 10);
}

TEST_P(ToastLookTest, SlidesUpWaitsSlidesDownAndRemovesItself)
{
    const ToastCase& c = GetParam();
    auto toast = c.make();
    const std::weak_ptr<RewardToast> weak = toast;
    const float pictureHeight = toast->picture()->height();
    // Resting position of the top edge: a picture 200 high gives 960 - 200 - 10 = 750, with its
    // bottom edge at 950.
    const float rest = STAGE_H - pictureHeight - 10;
    manager->displayDialog(toast, DialogManager::DIALOG_LAYER);
    // From here the manager holds the toast, so the weak pointer expires as soon as the manager
    // lets go of it.
    toast.reset();
    ASSERT_FALSE(weak.expired());
    EXPECT_FLOAT_EQ(weak.lock()->onScreenY(), rest);
    // Locks the toast anew at each call and so never prolongs its life. It may be called only
    // while the toast exists; afterwards lock() returns null.
    auto y = [&] { return weak.lock()->y(); };

    // Linear: halfway up after half the slide, at rest at its end with the bottom edge 10 above
    // the stage's bottom edge.
    EXPECT_FLOAT_EQ(y(), STAGE_H + 10);
    advance(c.look.slideIn / 2, FRAME);
    // For a rest position of 750 the midpoint is (970 + 750) / 2 = 860. The margin of 1 allows for
    // clock steps that do not land exactly on half the slide.
    EXPECT_NEAR(y(), (STAGE_H + 10 + rest) / 2, 1.0);
    advance(c.look.slideIn / 2, FRAME);
    EXPECT_FLOAT_EQ(y(), rest);
    EXPECT_FLOAT_EQ(y() + pictureHeight, STAGE_H - 10);

    // Shown for its time, then down again; the clock holds one step at a time.
    advance(c.look.shownFor - FRAME, FRAME);
    EXPECT_FLOAT_EQ(y(), rest);
    // The finished slide has left the clock and the slide down is not on it yet, so each step must
    // add the next one when it ends.
    EXPECT_EQ(clock().size(), 1u) << "only the wait is on the clock";
    // The first FRAME uses up the rest of the wait, and what remains covers half the slide down.
    advance(FRAME + c.look.slideOut / 2, FRAME);
    // The slide down may start up to a frame late, so the margin is about one frame's travel plus
    // 1. With a rest of 750 and a 0.7 s slide that is 230 / 30 / 0.7 + 1, or about 12.
    EXPECT_NEAR(y(), (STAGE_H + 10 + rest) / 2, (STAGE_H + 20 - rest) * FRAME / c.look.slideOut + 1);
    advance(c.look.slideOut / 2 - FRAME, FRAME);
    ASSERT_FALSE(weak.expired()) << "still on its way down just before the end";
    EXPECT_EQ(manager->currentDialog(), weak.lock());

    // One frame makes up for the one held back above, and the second takes the clock safely past
    // the end.
    advance(2 * FRAME, FRAME);
    EXPECT_TRUE(weak.expired()) << "removed and let go of at the end of its slide down";
    EXPECT_EQ(manager->activeCount(), 0);
    EXPECT_EQ(clock().size(), 0u);
    EXPECT_THAT(log, ElementsAre("scene.activating", "scene.deactivating"));
}

INSTANTIATE_TEST_SUITE_P(
    Toasts, ToastLookTest,
    ::testing::Values(ToastCase{"SetCompleted",
                                [] { return std::make_shared<CongratulationsDialog>("You Completed A Set!"); },
                                "achievementSetComplete", "You Completed A Set!", 132, 78, 356, 60, 0.7, 2.5, 0.7},
                      ToastCase{"PageUnlocked",
                                [] { return std::make_shared<CongratulationsDialog>("You Unlocked A New Page!"); },
                                "achievementSetComplete", "You Unlocked A New Page!", 132, 78, 356, 60, 0.7, 2.5, 0.7},
                      ToastCase{"TwoHints", [] { return std::make_shared<HintAwardedDialog>(2); }, "achievementHints",
                                "2 Hints!", 90, 93, 440, 50, 0.7, 2.6, 0.5}),
    [](const ::testing::TestParamInfo<ToastCase>& info) { return info.param.name; });

TEST_F(RewardToastTest, ToastsWaitBehindTheSummaryAndFollowOneAnother)
{
    auto summary = std::make_shared<dialogtest::StubDialog>();
    manager->displayDialog(summary, DialogManager::DIALOG_LAYER);
    auto congratulation = std::make_shared<CongratulationsDialog>("You Completed A Set!");
    auto hints = std::make_shared<HintAwardedDialog>(2);
    manager->displayDialog(congratulation, DialogManager::DIALOG_LAYER);
    manager->displayDialog(hints, DialogManager::DIALOG_LAYER);
    // Longer than either toast's whole run, so a toast whose time started on being queued would
    // have moved or vanished by now.
    advance(5);
    EXPECT_FLOAT_EQ(congratulation->y(), STAGE_H + 10) << "nothing moves while the summary is shown";
    EXPECT_THAT(manager->queuedDialogs(DialogManager::DIALOG_LAYER), ElementsAre(congratulation, hints));

    manager->removeDialog(summary);
    EXPECT_EQ(manager->currentDialog(), congratulation);
    // 0.7 + 2.5 + 0.7 = 3.9 s is the congratulation's full run; one frame earlier it must still be
    // current.
    advance(3.9 - FRAME);
    EXPECT_EQ(manager->currentDialog(), congratulation);
    EXPECT_FLOAT_EQ(hints->y(), STAGE_H + 10);
    advance(2 * FRAME);
    EXPECT_EQ(manager->currentDialog(), hints) << "the hint notice follows 3.9 s after the summary went";
    EXPECT_EQ(congratulation->parent(), nullptr);
    // The clock now stands one frame past 3.9 s, so this reaches 3.9 + 3.8 = 7.7 s less one frame,
    // and the next advance passes the end.
    advance(3.8 - 2 * FRAME);
    EXPECT_EQ(manager->currentDialog(), hints);
    advance(2 * FRAME);
    EXPECT_EQ(manager->currentDialog(), nullptr);
    EXPECT_THAT(log, ElementsAre("scene.activating", "scene.deactivating")) << "one pair for the whole run";
}

TEST_F(RewardToastTest, TouchesPassThroughAndTheBackKeyIsSwallowed)
{
    auto hints = std::make_shared<HintAwardedDialog>(2);
    manager->displayDialog(hints, DialogManager::DIALOG_LAYER);
    // The slide up takes 0.7 s; the extra frame makes sure that the toast is at rest and its
    // position no longer changes.
    advance(0.7 + FRAME);
    ASSERT_FLOAT_EQ(hints->y(), hints->onScreenY());

    int sceneTaps = 0;
    auto below = std::make_shared<S_UIButton>(uiPicture("btnOkay"));
    // Puts the button's middle on the middle of the toast's picture, so the tap lands on a point
    // the toast covers. The manager is above the scene on the stage, so the toast would be hit
    // first if it took touches.
    below->setPosition(320 - below->width() / 2, hints->y() + hints->picture()->height() / 2 - below->height() / 2);
    below->addEventListener(display::Event::TRIGGERED, [&](display::Event&) { ++sceneTaps; });
    scene->addChild(below);
    tapCentre(*below);
    EXPECT_EQ(sceneTaps, 1) << "the toast took a touch";

    // The key is reported as handled inside the game, yet it neither closes the toast nor moves
    // it; the toast leaves by its own clock.
    EXPECT_EQ(backKey(), Scene::BACK_ACTION_INTERNAL);
    EXPECT_EQ(manager->currentDialog(), hints);
    EXPECT_FLOAT_EQ(hints->y(), hints->onScreenY());
}

TEST_F(RewardToastTest, ToastTakenAwayEarlyNeverCallsBack)
{
    auto congratulation = std::make_shared<CongratulationsDialog>("You Unlocked A New Page!");
    const std::weak_ptr<CongratulationsDialog> weak = congratulation;
    // Kept so that its disposal can be checked after the toast itself is gone.
    const auto picture = congratulation->picture();
    manager->displayDialog(congratulation, DialogManager::DIALOG_LAYER);
    congratulation.reset();
    // 0.3 s is partway through the 0.7 s slide up, so a step is still on the clock when the toast
    // is cleared.
    advance(0.3);
    manager->clearDialogs();
    EXPECT_TRUE(weak.expired());
    EXPECT_TRUE(picture->isDisposed());
    // Runs well past the 3.9 s the toast would have lasted. A step left on the clock would act
    // here on a toast that no longer exists.
    advance(5);
    EXPECT_EQ(clock().size(), 0u);
    EXPECT_EQ(manager->activeCount(), 0);
}

} // namespace
