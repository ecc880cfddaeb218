// The three message boxes: their shared layout from the frame picture, their texts and buttons,
// the close convention (sound, answer while shown, removal), the back key around a dialog
// transition, queueing on layers 3 and 4, and the inset texture's registration and restore.
#include "DialogFixture.h"

#include "Dialogs/ConfirmDialog.h"
#include "Dialogs/ErrorDialog.h"
#include "Dialogs/InfoDialog.h"
#include "Dialogs/Transitions/DialogSlideTransition.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>

namespace {

using dialogtest::DialogFixture;
using dialogtest::Log;
using dialogtest::LoggingScene;
using ::testing::ElementsAre;

// The shrinking test needs this question, line break included, to fit the message box at size 42,
// so a longer text here can break that test.
constexpr char CLEAR_DATA_QUESTION[] = "Are you sure you want to clear all local user data?\nYou cannot undo this.";
constexpr char LOGIN_FAILED[] = "Login to Google Play Games Service Failed. Please try again later.";
constexpr char ALREADY_CONNECTED[] = "Already connected to Google+ Game Services.";

// Tests hold a box through its base class MessageDialog, so this tag picks the concrete class to
// build and, in the answer tests, the layer it is shown on.
enum class Kind { Error, Info, Confirm };

/// What the three boxes look like: their pictures, restore ids and where their buttons stand,
/// measured from the frame's top-left corner with the button sizes of the atlas.
struct LayoutCase {
    Kind kind;
    std::string restoreId;
    // Expected value of the message field's autoScale(). It is true for the question alone; the
    // other two boxes keep their font size and show what fits.
    bool shrinksMessage;
    // Per button, in drawing order: up picture, pressed picture, x and y offsets from the frame
    // as functions of the frame's and the button's size.
    struct Button {
        std::string up;
        std::string down;
        // A function rather than a number because both widths are known only once the atlas is
        // loaded.
        std::function<float(float frameWidth, float buttonWidth)> x;
        // Gap between the button's bottom edge and the frame's bottom edge, so a taller button
        // picture moves the button's top up and leaves this gap alone.
        float bottomMargin;
    };
    std::vector<Button> buttons;
};

// gtest finds this function by the argument's type and uses it to name the case in failure
// messages. The struct holds std::function members, which have no readable form of their own.
void PrintTo(const LayoutCase& c, std::ostream* os) { *os << c.restoreId; }

// Left edge that puts the button's middle on the frame's middle: a frame 500 wide and a button 200
// wide give 250 - 100 = 150.
const auto centred = [](float frameWidth, float buttonWidth) { return frameWidth / 2 - buttonWidth / 2; };

// Builds the box without an answer function, which is enough for layout checks. The null at the
// end is reached only by a value outside the enum; it gives the function a result on every path.
std::shared_ptr<MessageDialog> makeBox(Kind kind, const std::string& message)
{
    switch (kind) {
    case Kind::Error:
        return std::make_shared<ErrorDialog>(message);
    case Kind::Info:
        return std::make_shared<InfoDialog>(message);
    case Kind::Confirm:
        return std::make_shared<ConfirmDialog>(message);
    }
    return nullptr;
}

class MessageDialogTest : public DialogFixture {};

// The base fixture already supplies the services and the stage, so WithParamInterface just adds
// GetParam() for the table's rows.
class MessageLayoutTest : public MessageDialogTest, public ::testing::WithParamInterface<LayoutCase> {};

// Expected positions are worked out from the frame picture's real size, so new artwork moves the
// expectations with it. The offsets inside the frame are the fixed part of the layout.
TEST_P(MessageLayoutTest, FrameInsetMessageAndButtonsStandWhereTheFrameSays)
{
    const LayoutCase& c = GetParam();
    // The box is never handed to the manager, so everything checked below has to be in place as
    // soon as the constructor returns.
    const auto box = makeBox(c.kind, LOGIN_FAILED);
    const auto frame = uiPicture("DialogBackground");
    // The frame is centred on the point (320, 480); a frame 600 wide would start at 320 - 300 =
    // 20.
    const float frameX = 320 - frame->width() / 2;
    const float frameY = 480 - frame->height() / 2;

    // This compares pointers, so the box must use the very texture object the atlas hands out.
    // That works because dialogAssets() keeps one manager for the whole run.
    ASSERT_EQ(box->popUp()->texture(), frame);
    EXPECT_FLOAT_EQ(box->popUp()->x(), frameX);
    EXPECT_FLOAT_EQ(box->popUp()->y(), frameY);

    const auto& inset = box->popUpInset();
    // Subtracting 250, half the inset's width of 500, centres it across the frame. Down the frame
    // it hangs 30 below the top edge instead.
    EXPECT_FLOAT_EQ(inset->x(), frameX + frame->width() / 2 - 250);
    EXPECT_FLOAT_EQ(inset->y(), frameY + 30);
    EXPECT_FLOAT_EQ(inset->width(), 500);
    EXPECT_FLOAT_EQ(inset->height(), 380);
    EXPECT_EQ(box->insetRestoreId(), c.restoreId);

    const auto& message = box->messageText();
    EXPECT_EQ(message->text(), LOGIN_FAILED);
    // The message spans 37 to 507 across the frame and 29 to 409 down it. The button checks
    // further down rely on that lower edge.
    EXPECT_FLOAT_EQ(message->x(), frameX + 37);
    EXPECT_FLOAT_EQ(message->y(), frameY + 29);
    EXPECT_FLOAT_EQ(message->boxWidth(), 470);
    EXPECT_FLOAT_EQ(message->boxHeight(), 380);
    EXPECT_EQ(message->fontName(), "Quicksand");
    EXPECT_FLOAT_EQ(message->fontSize(), 42);
    EXPECT_EQ(message->color(), 0xFFFFFFu);
    EXPECT_FALSE(message->bold());
    EXPECT_EQ(message->hAlign(), display::HAlign::Center);
    EXPECT_EQ(message->vAlign(), display::VAlign::Center);
    EXPECT_EQ(message->autoScale(), c.shrinksMessage);
    // The three parts are of different classes, and a braced list needs one element type, hence
    // the casts to the common base. None of them may take touches, which are left to the buttons.
    for (const display::DisplayObject* part :
         {static_cast<display::DisplayObject*>(box->popUp().get()), static_cast<display::DisplayObject*>(inset.get()),
          static_cast<display::DisplayObject*>(message.get())})
        EXPECT_FALSE(part->touchable());

    // Drawing order: frame, inset, message, then the buttons in the order of the table.
    ASSERT_EQ(box->numChildren(), 3 + static_cast<int>(c.buttons.size()));
    EXPECT_EQ(box->getChildAt(0), box->popUp());
    EXPECT_EQ(box->getChildAt(1), inset);
    EXPECT_EQ(box->getChildAt(2), message);
    for (std::size_t i = 0; i < c.buttons.size(); ++i) {
        // Children 0 to 2 are the frame, inset and message, so button i is child 3 + i. The cast
        // yields null for any other kind of child, and the assertion stops the test before it is
        // used.
        const auto button = std::dynamic_pointer_cast<S_UIButton>(box->getChildAt(3 + static_cast<int>(i)));
        ASSERT_NE(button, nullptr);
        const LayoutCase::Button& expected = c.buttons[i];
        EXPECT_EQ(button->upTexture(), uiPicture(expected.up)) << expected.up;
        EXPECT_EQ(button->downTexture(), uiPicture(expected.down)) << expected.up;
        EXPECT_FLOAT_EQ(button->x(), frameX + expected.x(frame->width(), button->width())) << expected.up;
        // Measured upwards from the frame's bottom: with a frame 600 high, a button 100 high and a
        // margin of 20, the top stands 480 below the frame's top.
        EXPECT_FLOAT_EQ(button->y(), frameY + frame->height() - button->height() - expected.bottomMargin)
            << expected.up;
        // Every button stands inside the frame, below the message's box.
        EXPECT_GE(button->x(), frameX);
        EXPECT_LE(button->x() + button->width(), frameX + frame->width());
        // The message box ends 409 below the frame's top, so this fails if a taller button picture
        // or a larger margin pushes a button up into the text.
        EXPECT_GE(button->y(), message->y() + message->boxHeight());
    }
}

// The rows list buttons in child order, so Yes comes before No although it stands to the right.
// Yes starts 50 right of the frame's middle, and No ends 40 left of it.
INSTANTIATE_TEST_SUITE_P(
    Boxes, MessageLayoutTest,
    ::testing::Values(
        LayoutCase{Kind::Error, "ErrorInset", false, {{"btnOkay", "btnOkaySelected", centred, 30}}},
        LayoutCase{Kind::Info, "InfoInset", false, {{"BlueBtn", "BlueBtnSelected", centred, 20}}},
        LayoutCase{Kind::Confirm,
                   "ConfirmInset",
                   true,
                   {{"btnYes", "btnYesSelected", [](float frameWidth, float) { return frameWidth / 2 + 50; }, 20},
                    {"btnNo", "btnNoSelected",
                     [](float frameWidth, float buttonWidth) { return frameWidth / 2 - buttonWidth - 40; }, 20}}}));

TEST_F(MessageDialogTest, ButtonsCarryTheirLabelsOnlyOnTheNoticeAndYesAndNoStandNinetyApart)
{
    const auto error = std::make_shared<ErrorDialog>(LOGIN_FAILED);
    // No text field is expected here: the error's button has no label added by the code, unlike
    // the notice's plain blue one.
    EXPECT_EQ(error->okButton()->textField(), nullptr);

    const auto info = std::make_shared<InfoDialog>(ALREADY_CONNECTED);
    const auto& label = info->okButton()->textField();
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->text(), "Okay");
    EXPECT_EQ(label->fontName(), "Quicksand");
    EXPECT_FLOAT_EQ(label->fontSize(), 60);
    EXPECT_EQ(label->color(), 0xFFFFFFu);
    EXPECT_TRUE(label->bold());
    EXPECT_FLOAT_EQ(label->x(), 10);
    EXPECT_FLOAT_EQ(label->y(), 5);
    // The label starts 10 in from the left and is 20 narrower than the button, leaving 10 on the
    // right too. Its height leaves 5 above and 25 below.
    EXPECT_FLOAT_EQ(label->boxWidth(), info->okButton()->width() - 20);
    EXPECT_FLOAT_EQ(label->boxHeight(), info->okButton()->height() - 30);

    const auto confirm = std::make_shared<ConfirmDialog>(CLEAR_DATA_QUESTION);
    EXPECT_EQ(confirm->confirmButton()->textField(), nullptr);
    EXPECT_EQ(confirm->cancelButton()->textField(), nullptr);
    // Distance from the right edge of No to the left edge of Yes: 40 on one side of the frame's
    // middle plus 50 on the other. The button widths cancel out.
    EXPECT_FLOAT_EQ(confirm->confirmButton()->x() - (confirm->cancelButton()->x() + confirm->cancelButton()->width()),
                    90);
    EXPECT_EQ(confirm->messageText()->text(), CLEAR_DATA_QUESTION);
}

TEST_F(MessageDialogTest, QuestionShrinksALongMessageIntoItsBoxWhileTheErrorKeepsItsSize)
{
    // Forty copies of a 28-character sentence make 1120 characters, far more than the 470 by 380
    // message box holds at size 42.
    std::string longMessage;
    for (int i = 0; i < 40; ++i)
        longMessage += "Something went wrong again. ";
    const auto confirm = std::make_shared<ConfirmDialog>(longMessage);
    const auto error = std::make_shared<ErrorDialog>(longMessage);

    // effectiveFontSize() is the size really drawn, while fontSize() stays at the requested 42, so
    // the shrinking can be seen only here.
    EXPECT_LT(confirm->messageText()->effectiveFontSize(), 42);
    const display::Rectangle bounds = confirm->messageText()->textBounds();
    EXPECT_GE(bounds.y, 0);
    // The box is 380 high; the extra half unit allows for rounding in the text layout.
    EXPECT_LE(bounds.y + bounds.height, 380 + 0.5f);
    EXPECT_FLOAT_EQ(error->messageText()->effectiveFontSize(), 42) << "the error shows what fits its box";

    // The clear-data question fits at its own size.
    const auto question = std::make_shared<ConfirmDialog>(CLEAR_DATA_QUESTION);
    EXPECT_FLOAT_EQ(question->messageText()->effectiveFontSize(), 42);
}

/// A box's answer: the button tapped (or the back key) and what reaches the answer function.
struct AnswerCase {
    // Becomes the suffix of the test's name, so it must be unique in the table and hold only
    // letters, digits and underscores.
    std::string name;
    // Has to agree with the casts inside act: a static_cast to the wrong box class is undefined
    // behaviour, and nothing checks it at run time.
    Kind kind;
    /// Taps the answer (or presses the back key) on the box.
    std::function<void(DialogFixture&, MessageDialog&)> act;
    // The word recordAnswer puts in the log: "true" or "false" for the question, "none" for the
    // boxes whose answer function takes no argument.
    std::string answer;
};

void PrintTo(const AnswerCase& c, std::ostream* os) { *os << c.name; }

class MessageAnswerTest : public MessageDialogTest, public ::testing::WithParamInterface<AnswerCase> {};

// Checks the order of closing by what the answer function sees while it runs: the sound has
// already been started and the box is still the manager's current dialog. The scene is told only
// afterwards.
TEST_P(MessageAnswerTest, SoundThenAnswerWhileShownThenRemoval)
{
    const AnswerCase& c = GetParam();
    std::shared_ptr<MessageDialog> box;
    // The callback needs the box before the box exists, so it captures this variable by reference
    // and reads it when called. A shared pointer stored in the callback would keep the box alive
    // and defeat the expiry check.
    std::weak_ptr<MessageDialog> weakBox;
    auto recordAnswer = [this, &weakBox](const std::string& answer) {
        // Sets the state at the moment of the answer down as text, for instance "answer true while
        // shown with 1 sound", so one string covers the value, the timing and the sound.
        const auto shown = weakBox.lock();
        log.push_back("answer " + answer + (manager->currentDialog() == shown ? " while shown" : " after removal") +
                      " with " + std::to_string(playedVolumes().size()) + " sound");
    };
    switch (c.kind) {
    case Kind::Error:
        box = std::make_shared<ErrorDialog>(LOGIN_FAILED, [&] { recordAnswer("none"); });
        break;
    case Kind::Info:
        box = std::make_shared<InfoDialog>(ALREADY_CONNECTED, [&] { recordAnswer("none"); });
        break;
    case Kind::Confirm:
        box = std::make_shared<ConfirmDialog>(CLEAR_DATA_QUESTION,
                                              [&](bool yes) { recordAnswer(yes ? "true" : "false"); });
        break;
    }
    // Must be set before any answer can arrive, because recordAnswer compares this box with the
    // current dialog.
    weakBox = box;
    box->setDarken(true);
    manager->displayDialog(box, c.kind == Kind::Confirm ? DialogManager::DIALOG_LAYER : DialogManager::ERROR_LAYER);
    EXPECT_TRUE(manager->isDarkened());
    // Held separately so that its disposal can still be checked once the box is gone.
    const auto inset = box->popUpInset()->texture();
    // A plain reference does not own the box. After the reset the test holds no strong pointer, so
    // the box can die while it is being answered; this reference must not be used after act
    // returns.
    MessageDialog& shown = *box;
    box.reset();
    // Drops what setting up and showing the box has logged, such as "scene.activating", so that
    // the exact match below sees only the closing.
    log.clear();

    c.act(*this, shown);

    // The answer entry standing before "scene.deactivating" proves that the function ran before
    // the removal reached the scene.
    EXPECT_THAT(log, ElementsAre("answer " + c.answer + " while shown with 1 sound", "scene.deactivating"));
    // One element means one sound for the whole close, and its value is the volume on the channel.
    EXPECT_THAT(playedVolumes(), ElementsAre(0.75));
    EXPECT_TRUE(weakBox.expired()) << "the manager let go of the answered box";
    EXPECT_EQ(manager->currentDialog(), nullptr);
    EXPECT_FALSE(manager->isDarkened());
    EXPECT_TRUE(inset->isDisposed());
}

// Each kind is answered by its buttons and by the back key. For the question the key counts as No,
// and it is sent through the current scene, which must report it as handled inside the game.
INSTANTIATE_TEST_SUITE_P(
    Answers, MessageAnswerTest,
    ::testing::Values(
        AnswerCase{
            "ErrorOkay", Kind::Error,
            [](DialogFixture& f, MessageDialog& box) { f.tapCentre(*static_cast<ErrorDialog&>(box).okButton()); },
            "none"},
        AnswerCase{"ErrorBackKey", Kind::Error, [](DialogFixture&, MessageDialog& box) { box.backButtonHandler(); },
                   "none"},
        AnswerCase{"InfoOkay", Kind::Info,
                   [](DialogFixture& f, MessageDialog& box) { f.tapCentre(*static_cast<InfoDialog&>(box).okButton()); },
                   "none"},
        AnswerCase{"InfoBackKey", Kind::Info, [](DialogFixture&, MessageDialog& box) { box.backButtonHandler(); },
                   "none"},
        AnswerCase{"ConfirmYes", Kind::Confirm,
                   [](DialogFixture& f, MessageDialog& box) {
                       f.tapCentre(*static_cast<ConfirmDialog&>(box).confirmButton());
                   },
                   "true"},
        AnswerCase{
            "ConfirmNo", Kind::Confirm,
            [](DialogFixture& f, MessageDialog& box) { f.tapCentre(*static_cast<ConfirmDialog&>(box).cancelButton()); },
            "false"},
        AnswerCase{"ConfirmBackKey", Kind::Confirm,
                   [](DialogFixture& f, MessageDialog&) { EXPECT_EQ(f.backKey(), Scene::BACK_ACTION_INTERNAL); },
                   "false"}),
    [](const ::testing::TestParamInfo<AnswerCase>& info) { return info.param.name; });

TEST_F(MessageDialogTest, WithoutAnAnswerFunctionTheBoxSimplyCloses)
{
    auto box = std::make_shared<ConfirmDialog>(CLEAR_DATA_QUESTION);
    manager->displayDialog(box, DialogManager::DIALOG_LAYER);
    const std::weak_ptr<ConfirmDialog> weak = box;
    // Holding the button keeps the tap target valid after the test lets go of the box, without
    // owning the box itself.
    const auto yes = box->confirmButton();
    box.reset();
    tapCentre(*yes);
    EXPECT_TRUE(weak.expired());
    EXPECT_EQ(manager->activeCount(), 0);
    EXPECT_THAT(playedVolumes(), ElementsAre(0.75));
}

TEST_F(MessageDialogTest, BackKeyWaitsWhileADialogTransitionRunsThenDismisses)
{
    // The level summary rises on layer 3 with the only transition of the game; an error raised
    // meanwhile stands on layer 4 above it.
    auto summary = std::make_shared<dialogtest::StubDialog>();
    // The transition is still running after 0.5 s and over after 0.5 + 0.3 = 0.8 s, which is what
    // the two advances below rely on.
    manager->displayDialog(summary, DialogManager::DIALOG_LAYER,
                           std::make_shared<DialogSlideTransition>("y", 0.75, false, 0, "easeInElastic"));
    int answers = 0;
    auto error = std::make_shared<ErrorDialog>(LOGIN_FAILED, [&] { ++answers; });
    error->setDarken(true);
    // The error is shown without a transition, yet the summary's movement on the other layer is
    // enough to hold back its back key.
    manager->displayDialog(error, DialogManager::ERROR_LAYER);
    ASSERT_EQ(manager->currentDialog(), error);
    ASSERT_TRUE(manager->isTransitioning());

    error->backButtonHandler();
    advance(0.5);
    error->backButtonHandler();
    EXPECT_EQ(answers, 0);
    EXPECT_EQ(manager->currentDialog(), error) << "the key does nothing while the summary rises";
    // An ignored key must be silent too: no sound without a dismissal.
    EXPECT_TRUE(playedVolumes().empty());

    advance(0.3);
    ASSERT_FALSE(manager->isTransitioning());
    // The same call that did nothing twice now closes the box, so the earlier presses have neither
    // been stored nor used up the answer.
    error->backButtonHandler();
    EXPECT_EQ(answers, 1);
    EXPECT_EQ(manager->currentDialog(), summary);

    // A box answers once, even when its owner passes the key on again.
    error->backButtonHandler();
    // The test's own pointer keeps the removed box alive, so the second call is valid. The count
    // staying at 1 shows that the box remembers it has answered, and the summary below is not
    // closed in its place.
    EXPECT_EQ(answers, 1);
    EXPECT_EQ(manager->currentDialog(), summary);
}

TEST_F(MessageDialogTest, ASecondErrorWaitsBehindTheFirstAndBothStandAboveTheQuestion)
{
    // Kept apart from the fixture's log, so the order of the answers and the scene's events can
    // each be matched exactly.
    Log answers;
    auto question = std::make_shared<ConfirmDialog>(
        CLEAR_DATA_QUESTION, [&](bool yes) { answers.push_back(yes ? "question yes" : "question no"); });
    question->setDarken(true);
    manager->displayDialog(question, DialogManager::DIALOG_LAYER);
    auto first = std::make_shared<ErrorDialog>(LOGIN_FAILED, [&] { answers.push_back("first"); });
    auto second = std::make_shared<ErrorDialog>("Logout of Google Play Games Service Failed. Please try again later.",
                                                [&] { answers.push_back("second"); });
    first->setDarken(true);
    second->setDarken(true);
    manager->displayDialog(first, DialogManager::ERROR_LAYER);
    manager->displayDialog(second, DialogManager::ERROR_LAYER);

    // The question and the first error are counted; the second error waits in its layer's queue
    // and does not count as active.
    EXPECT_EQ(manager->activeCount(), 2);
    EXPECT_EQ(manager->currentDialog(), first);
    EXPECT_THAT(manager->queuedDialogs(DialogManager::ERROR_LAYER), ElementsAre(second));
    EXPECT_EQ(second->parent(), nullptr) << "the second box is not drawn yet";
    // The waiting box is registered although it has never been shown, so registration does not
    // depend on being displayed. Equal restore ids are counted, not merged.
    EXPECT_EQ(contextSaver->references(ErrorDialog::INSET_RESTORE_ID), 2u) << "each box registers its own inset";

    tapCentre(*first->okButton());
    // The next box is already current when the tap returns; no time has to pass on the clock.
    EXPECT_EQ(manager->currentDialog(), second);
    EXPECT_EQ(contextSaver->references(ErrorDialog::INSET_RESTORE_ID), 1u);
    tapCentre(*second->okButton());
    EXPECT_EQ(manager->currentDialog(), question);
    tapCentre(*question->cancelButton());
    EXPECT_THAT(answers, ElementsAre("first", "second", "question no"));
    // Three boxes came and went, but the scene is told once when the first covers it and once when
    // the last is gone, not for each box.
    EXPECT_THAT(log, ElementsAre("scene.activating", "scene.deactivating"));
    EXPECT_EQ(contextSaver->references(ErrorDialog::INSET_RESTORE_ID), 0u);
    EXPECT_EQ(contextSaver->references(ConfirmDialog::INSET_RESTORE_ID), 0u);
}

TEST_F(MessageDialogTest, QueuedBoxNeverShownReleasesItsInsetWhenTakenOut)
{
    manager->displayDialog(std::make_shared<ErrorDialog>(LOGIN_FAILED), DialogManager::ERROR_LAYER);
    // A notice is used here because its restore id differs from the error's, so the count of 1
    // below belongs to the waiting box alone.
    auto waiting = std::make_shared<InfoDialog>(ALREADY_CONNECTED);
    manager->displayDialog(waiting, DialogManager::ERROR_LAYER);
    const auto inset = waiting->popUpInset()->texture();
    ASSERT_EQ(contextSaver->references(InfoDialog::INSET_RESTORE_ID), 1u);

    // Taking a box out of the queue has to free what its constructor claimed, just as closing a
    // shown box does. Otherwise the registry would keep an entry for a box that nobody owns.
    manager->removeDialog(waiting);
    EXPECT_EQ(contextSaver->references(InfoDialog::INSET_RESTORE_ID), 0u);
    EXPECT_TRUE(inset->isDisposed());
    EXPECT_FALSE(inset->hasRestoreHook());
}

TEST_F(MessageDialogTest, InsetIsDrawnAgainFromItsPictureAfterALostContext)
{
    auto box = std::make_shared<ConfirmDialog>(CLEAR_DATA_QUESTION);
    manager->displayDialog(box, DialogManager::DIALOG_LAYER);
    const auto inset = box->popUpInset()->texture();
    ASSERT_TRUE(inset->hasRestoreHook());
    // The fixture's contentScale() is 1, so one stage unit is one pixel and the redrawn picture
    // below must measure exactly 500 by 380.
    EXPECT_FLOAT_EQ(inset->scale(), 1);

    // Calls the restore step directly instead of losing a real context; the redrawn picture can
    // then be read from pendingPixels().
    inset->restoreAfterReset();
    const display::PixelImage& pixels = inset->pendingPixels();
    ASSERT_EQ(pixels.width(), 500);
    ASSERT_EQ(pixels.height(), 380);
    EXPECT_EQ(pixels.pixel(250, 190), 0xFF000000u) << "black at full opacity inside";
    EXPECT_EQ(pixels.pixel(250, 0), 0xFF000000u) << "the straight edges are filled";
    // Opacity is the top byte of a pixel, so shifting right by 24 leaves it alone: 0xFF000000
    // gives 255, and a cut-off corner gives 0 whatever its colour.
    EXPECT_EQ(pixels.pixel(0, 0) >> 24, 0u) << "the corners are rounded off";
    EXPECT_EQ(pixels.pixel(499, 379) >> 24, 0u);
}

// The answer function changes the scene while the box is still shown, so the removal that follows
// runs over a different scene from the one the box was opened on.
TEST_F(MessageDialogTest, AnswerThatReplacesTheSceneBelowStillClosesTheBox)
{
    auto next = std::make_shared<LoggingScene>("menu", log);
    auto box = std::make_shared<ConfirmDialog>(CLEAR_DATA_QUESTION, [&](bool yes) {
        if (yes)
            sceneManager->loadNewScene(next);
    });
    box->setDarken(true);
    manager->displayDialog(box, DialogManager::DIALOG_LAYER);
    const std::weak_ptr<ConfirmDialog> weak = box;
    const auto yes = box->confirmButton();
    box.reset();
    log.clear();

    tapCentre(*yes);
    EXPECT_TRUE(weak.expired());
    EXPECT_EQ(sceneManager->currentScene(), next);
    EXPECT_EQ(manager->activeCount(), 0);
    EXPECT_FALSE(manager->isDarkened());
    // The log was cleared before the tap, so a single entry also shows that the replaced scene
    // heard nothing and the new one got no "activating" first.
    EXPECT_THAT(log, ElementsAre("menu.deactivating")) << "the scene current at the removal is told";
}

/// Restoration is off where the platform keeps textures across a lost context (iOS).
class MessageDialogWithoutRestorationTest : public MessageDialogTest {
public:
    // The fixture reads this while it builds the ContextSaver, so it has to be an override;
    // changing a setting inside a test would come too late.
    bool lostContextHandling() const override { return false; }
};

// With no restore hook and no registry entry, disposing of the inset cannot hang on unregistering
// it; closing the box must free the texture either way.
TEST_F(MessageDialogWithoutRestorationTest, InsetIsStillReleasedWithTheBox)
{
    auto box = std::make_shared<ErrorDialog>(LOGIN_FAILED);
    manager->displayDialog(box, DialogManager::ERROR_LAYER);
    const auto inset = box->popUpInset()->texture();
    EXPECT_FALSE(inset->hasRestoreHook());
    EXPECT_EQ(contextSaver->references(ErrorDialog::INSET_RESTORE_ID), 0u);
    const auto okay = box->okButton();
    box.reset();

    tapCentre(*okay);
    EXPECT_TRUE(inset->isDisposed());
}

} // namespace
