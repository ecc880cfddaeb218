/*
 * Checks how DialogManager shows, queues, darkens behind, slides and removes dialogs on its
 * layers, and what it tells the scene and the game UI while doing so. Logging versions of scene,
 * UI and dialog write their hooks into one shared log, so the expected lists fix the order of
 * calls across all three. Slides run on the fixture's clock, which the tests move on with advance.
 * Several tests watch weak pointers to check who still owns a dialog or a transition.
 */
#include "FrameworkFixture.h"
#include "LoggingScene.h"

#include "Dialogs/Dialog.h"
#include "Dialogs/DialogManager.h"
#include "Dialogs/Transitions/DialogSlideTransition.h"
#include "Scenes/Scene.h"
#include "Scenes/SceneManager.h"
#include "Scenes/Transitions/SceneSlideTransition.h"
#include "UI/GameUI.h"
#include "UI/widgets/S_UIButton.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using frameworktest::Log;
using frameworktest::LoggingScene;
using ::testing::ElementsAre;

// Replaces the two hooks with log entries and does not call the base versions. The log is held by
// reference and belongs to the test fixture, which must outlive this object.
class LoggingGameUI : public GameUI {
public:
    LoggingGameUI(SceneManager* sceneManager, Log& log) : GameUI(sceneManager), mLog(log) {}
    void dialogActivating() override { mLog.push_back("ui.activating"); }
    void dialogDeactivating() override { mLog.push_back("ui.deactivating"); }

private:
    Log& mLog;
};

/// A dialog that writes its hooks into the log.
class LoggingDialog : public Dialog {
public:
    // Hands itself to the base constructor, which refuses anything else.
    LoggingDialog(std::string name, Log& log, bool darkens = false) : Dialog(this), mName(std::move(name)), mLog(log)
    {
        setDarken(darkens);
    }
    void destroy() override
    {
        // Logged before the base call, so the entry marks where the destruction begins.
        mLog.push_back(mName + ".destroy");
        Dialog::destroy();
    }
    void backButtonHandler() override { mLog.push_back(mName + ".back"); }
    void onShow() override { mLog.push_back(mName + ".onShow"); }
    void onRemove() override { mLog.push_back(mName + ".onRemove"); }
    void dialogTransitionStarting() override { mLog.push_back(mName + ".transitionStarting"); }
    void dialogTransitionEnding() override { mLog.push_back(mName + ".transitionEnding"); }

    std::string mName;
    Log& mLog;
};

// Hands the base constructor a null pointer in place of itself, to provoke its refusal.
class MisbuiltDialog : public Dialog {
public:
    MisbuiltDialog() : Dialog(nullptr) {}
};

/// A transition that forgets to say how it stops.
class UnkillableTransition : public DialogTransition {};

class DialogManagerTest : public FrameworkFixture {
protected:
    // The UI and the dialog manager take raw pointers to what was built before them, so the order
    // here is fixed and the fixture's shared pointers must keep the targets alive. Adding the
    // manager to the stage last puts dialogs in front of scene and UI.
    void installServices(TalvoroGame::Services services) override
    {
        sceneManager = std::make_shared<SceneManager>();
        ui = std::make_shared<LoggingGameUI>(sceneManager.get(), log);
        manager = std::make_shared<DialogManager>(sceneManager.get(), ui.get());
        services.sceneManager = sceneManager;
        services.ui = ui;
        services.dialogManager = manager;
        FrameworkFixture::installServices(std::move(services));
        stage->addChild(sceneManager);
        stage->addChild(ui);
        stage->addChild(manager);
        // Loaded once the services are in place and everything is on the stage. It leaves no entry
        // in the log, so a test can compare the log from its very start.
        sceneManager->loadNewScene(std::make_shared<LoggingScene>("menu", log));
    }

    void TearDown() override
    {
        // The dialog manager goes first because it was given a raw pointer to the scene manager;
        // the base fixture is taken down after both.
        manager->destroy();
        sceneManager->destroy();
        FrameworkFixture::TearDown();
    }

    std::shared_ptr<LoggingDialog> makeDialog(const std::string& name, bool darkens = false)
    {
        return std::make_shared<LoggingDialog>(name, log, darkens);
    }

    // Declared before the managers, so it is destroyed after them. Scenes, dialogs and UI write to
    // it through references.
    Log log;
    std::shared_ptr<SceneManager> sceneManager;
    std::shared_ptr<LoggingGameUI> ui;
    std::shared_ptr<DialogManager> manager;
};

TEST_F(DialogManagerTest, ConstructorRefusesAnythingButTheDialogItself)
{
    try {
        MisbuiltDialog dialog;
        // Reached when the constructor does not throw.
        FAIL() << "a dialog was built for another object";
    } catch (const std::logic_error& error) {
        EXPECT_EQ(error.what(), std::string("Dialog is an abstract class and cannot be instantiated directly."));
    }
}

TEST_F(DialogManagerTest, NewManagerIsHiddenUntouchableAndHasNoCurrentDialog)
{
    EXPECT_FALSE(manager->visible());
    EXPECT_FALSE(manager->touchable());
    EXPECT_EQ(manager->currentDialog(), nullptr);
    // With no dialog open the scene leaves the back key to the outside; with one open it reports
    // the key as handled inside, as a later test shows.
    EXPECT_EQ(sceneManager->currentScene()->backButtonHandler(), Scene::BACK_ACTION_EXTERNAL);
}

TEST_F(DialogManagerTest, ShowingCallsActivationThenShowsAndCountsTheDialog)
{
    const auto dialog = makeDialog("a");
    manager->displayDialog(dialog, DialogManager::DIALOG_LAYER);

    // The scene hears first, then the UI, then the dialog itself.
    EXPECT_THAT(log, ElementsAre("menu.activating", "ui.activating", "a.onShow"));
    EXPECT_TRUE(manager->visible());
    EXPECT_TRUE(manager->touchable());
    EXPECT_EQ(manager->activeCount(), 1);
    EXPECT_EQ(dialog->dialogManager(), manager.get());
    EXPECT_EQ(dialog->layerTag(), DialogManager::DIALOG_LAYER);
    EXPECT_EQ(manager->currentDialog(), dialog);
}

TEST_F(DialogManagerTest, BaseSceneHandsTheBackKeyToTheCurrentDialog)
{
    // The test keeps no reference to this dialog, so the manager has to own it for the back key to
    // find it.
    manager->displayDialog(makeDialog("a"), DialogManager::DIALOG_LAYER);
    log.clear();

    EXPECT_EQ(sceneManager->currentScene()->backButtonHandler(), Scene::BACK_ACTION_INTERNAL);
    EXPECT_THAT(log, ElementsAre("a.back"));
}

TEST_F(DialogManagerTest, SecondDialogOnLayerThreeWaitsAndFollowsWithoutDeactivationInBetween)
{
    const auto first = makeDialog("a");
    const auto second = makeDialog("b");
    manager->displayDialog(first, DialogManager::DIALOG_LAYER);
    manager->displayDialog(second, DialogManager::DIALOG_LAYER);

    // The layer is taken, so the second dialog waits. It already knows its manager but does not
    // count as active.
    EXPECT_THAT(manager->queuedDialogs(DialogManager::DIALOG_LAYER), ElementsAre(second));
    EXPECT_EQ(manager->activeCount(), 1);
    EXPECT_EQ(second->dialogManager(), manager.get());
    log.clear();

    manager->removeDialog(first);
    // The waiting dialog is shown before the first one gets onRemove and destroy. The scene and UI
    // hear nothing, since a dialog is open the whole time.
    EXPECT_THAT(log, ElementsAre("b.onShow", "a.onRemove", "a.destroy"));
    EXPECT_EQ(manager->currentDialog(), second);
    EXPECT_EQ(manager->activeCount(), 1);
    EXPECT_TRUE(manager->queuedDialogs(DialogManager::DIALOG_LAYER).empty());
    log.clear();

    manager->removeDialog(second);
    // Nothing is waiting now, so scene and UI are deactivated, and this happens before the
    // dialog's own hooks run.
    EXPECT_THAT(log, ElementsAre("menu.deactivating", "ui.deactivating", "b.onRemove", "b.destroy"));
    EXPECT_EQ(manager->activeCount(), 0);
    EXPECT_FALSE(manager->visible());
    EXPECT_FALSE(manager->touchable());
}

// Whether each of two dialogs on one layer darkens, and whether the screen should be dark while
// the first is shown and again once the second has taken its place.
struct DarkenCase {
    bool firstDarkens;
    bool secondDarkens;
    bool darkAfterFirstShown;
    bool darkAfterFirstRemoved;
};

// Names the case in test listings.
void PrintTo(const DarkenCase& c, std::ostream* os)
{
    *os << "darkens " << c.firstDarkens << " then " << c.secondDarkens;
}

class DialogDarkenTest : public DialogManagerTest, public ::testing::WithParamInterface<DarkenCase> {};

TEST_P(DialogDarkenTest, RectangleFollowsTheDialogsOnTheLayers)
{
    const DarkenCase& c = GetParam();
    const auto first = makeDialog("a", c.firstDarkens);
    const auto second = makeDialog("b", c.secondDarkens);
    manager->displayDialog(first, DialogManager::DIALOG_LAYER);
    manager->displayDialog(second, DialogManager::DIALOG_LAYER);
    // The second dialog is still queued, so its wish must not count yet. In the case false, true
    // the screen is light here and turns dark when the first dialog goes.
    EXPECT_EQ(manager->isDarkened(), c.darkAfterFirstShown);

    manager->removeDialog(first);
    EXPECT_EQ(manager->isDarkened(), c.darkAfterFirstRemoved);
    // Only the second dialog is shown now, so the count is 1 if it darkens and 0 if not.
    EXPECT_EQ(manager->darkenCount(), c.secondDarkens ? 1 : 0);

    manager->removeDialog(second);
    EXPECT_FALSE(manager->isDarkened());
    EXPECT_EQ(manager->darkenCount(), 0);
}

INSTANTIATE_TEST_SUITE_P(Orders, DialogDarkenTest,
                         ::testing::Values(DarkenCase{true, false, true, false}, DarkenCase{false, true, false, true},
                                           DarkenCase{true, true, true, true}));

TEST_F(DialogManagerTest, DarkeningRectangleCoversTheWholeStageBelowTheLayers)
{
    manager->displayDialog(makeDialog("a", true), DialogManager::ERROR_LAYER);
    // The layer number doubles as the child index in the manager; the rectangle sits at the
    // background's.
    const display::DisplayObjectPtr rectangle = manager->getChildAt(DialogManager::BACKGROUND_LAYER);
    EXPECT_TRUE(rectangle->visible());
    EXPECT_FLOAT_EQ(rectangle->width(), STAGE_WIDTH);
    EXPECT_FLOAT_EQ(rectangle->height(), STAGE_HEIGHT);
    EXPECT_FLOAT_EQ(rectangle->alpha(), 0.7f);
}

TEST_F(DialogManagerTest, LayerFourShowsAboveLayerThreeAndIsTheCurrentDialog)
{
    const auto question = makeDialog("question");
    const auto error = makeDialog("error");
    manager->displayDialog(question, DialogManager::DIALOG_LAYER);
    manager->displayDialog(error, DialogManager::ERROR_LAYER);

    EXPECT_EQ(manager->activeCount(), 2);
    EXPECT_EQ(manager->currentDialog(), error);
    // A dialog's parent is its layer, so this compares the places of the two layers within the
    // manager.
    EXPECT_GT(manager->getChildIndex(error->parent()), manager->getChildIndex(question->parent()));

    manager->removeDialog(error);
    // With the upper layer empty, the current dialog is once more the one below.
    EXPECT_EQ(manager->currentDialog(), question);
}

TEST_F(DialogManagerTest, RemovingAQueuedDialogOnlyTakesItOutAndDestroysIt)
{
    const auto shown = makeDialog("a");
    const auto queuedFirst = makeDialog("b");
    const auto queuedSecond = makeDialog("c");
    manager->displayDialog(shown, DialogManager::ERROR_LAYER);
    manager->displayDialog(queuedFirst, DialogManager::ERROR_LAYER);
    manager->displayDialog(queuedSecond, DialogManager::ERROR_LAYER);
    log.clear();

    manager->removeDialog(queuedFirst);

    // A dialog that was never shown gets no onRemove, and scene and UI hear nothing either. The
    // other waiting dialog keeps its place and the shown one stays.
    EXPECT_THAT(log, ElementsAre("b.destroy"));
    EXPECT_THAT(manager->queuedDialogs(DialogManager::ERROR_LAYER), ElementsAre(queuedSecond));
    EXPECT_EQ(manager->activeCount(), 1);
    EXPECT_EQ(manager->currentDialog(), shown);
}

TEST_F(DialogManagerTest, RemovingADialogTwiceDestroysItOnce)
{
    const auto dialog = makeDialog("a");
    manager->displayDialog(dialog, DialogManager::DIALOG_LAYER);
    manager->removeDialog(dialog);
    log.clear();

    // The local pointer keeps the dialog alive, so the second call gets a valid object that the
    // manager no longer holds. It must not bring the count below zero or run the hooks again.
    manager->removeDialog(dialog);

    EXPECT_TRUE(log.empty());
    EXPECT_EQ(manager->activeCount(), 0);
}

TEST_F(DialogManagerTest, DeactivationGoesToTheSceneThatIsCurrentWhenTheLastDialogGoes)
{
    const auto summary = makeDialog("summary");
    manager->displayDialog(summary, DialogManager::DIALOG_LAYER);
    // Starts a scene slide that is given no time to run, so the menu is still the current scene
    // when the dialog goes. The deactivation therefore belongs to the menu and not to the incoming
    // level.
    sceneManager->transitionToScene(std::make_shared<LoggingScene>("level", log), true,
                                    std::make_shared<SceneSlideTransition>("x", 1.6));
    log.clear();

    manager->removeDialog(summary);

    EXPECT_THAT(log, ElementsAre("menu.deactivating", "ui.deactivating", "summary.onRemove", "summary.destroy"));
}

TEST_F(DialogManagerTest, SlideRisesFromOneStageHeightBelowAndEndsTheTransition)
{
    const auto summary = makeDialog("summary");
    manager->displayDialog(summary, DialogManager::DIALOG_LAYER,
                           std::make_shared<DialogSlideTransition>("y", 0.75, false, 0, "easeInElastic"));

    // The start of the transition is announced before onShow, and the dialog is already at its
    // starting place, one stage height down, before any time has passed.
    EXPECT_THAT(log, ElementsAre("menu.activating", "ui.activating", "summary.transitionStarting", "summary.onShow"));
    EXPECT_FLOAT_EQ(summary->y(), STAGE_HEIGHT);
    EXPECT_TRUE(manager->isTransitioning());
    log.clear();

    // 0.7 s is just short of the slide's 0.75 s; the next 0.1 s brings it to 0.8 s and past the
    // end.
    advance(0.7);
    EXPECT_TRUE(manager->isTransitioning());
    advance(0.1);
    EXPECT_FALSE(manager->isTransitioning());
    EXPECT_FLOAT_EQ(summary->y(), 0);
    EXPECT_THAT(log, ElementsAre("summary.transitionEnding"));
}

TEST_F(DialogManagerTest, DialogRemovedDuringItsRiseStaysValidAndStillHearsTheEnd)
{
    // Watches the dialog without owning it. The block below drops the test's own reference, so
    // whatever keeps the dialog alive afterwards is the running slide or the manager.
    std::weak_ptr<LoggingDialog> weak;
    {
        const auto summary = makeDialog("summary");
        weak = summary;
        manager->displayDialog(summary, DialogManager::DIALOG_LAYER,
                               std::make_shared<DialogSlideTransition>("y", 0.75, false, 0, "easeInElastic"));
        advance(0.3);
        manager->removeDialog(summary);
    }
    // Drops the entries from showing and removing, so what follows comes from the end of the slide
    // alone.
    log.clear();
    EXPECT_FALSE(weak.expired());
    EXPECT_TRUE(manager->isTransitioning());

    // 0.3 s + 0.5 s passes the slide's 0.75 s. Its end is still reported to the removed dialog,
    // and after that the last owner lets go.
    advance(0.5);

    EXPECT_THAT(log, ElementsAre("summary.transitionEnding"));
    EXPECT_FALSE(manager->isTransitioning());
    EXPECT_TRUE(weak.expired());
}

// A manager that goes while its dialogs rise (the game exits during the summary's slide) takes
// them with it: neither a dialog nor its transition keeps the other alive once the manager has
// let go, whether the dialog is still shown, was removed during its rise or waits in a queue.
TEST_F(DialogManagerTest, AManagerGoneDuringASlideLeavesNoDialogOrTransitionBehind)
{
    struct Case {
        const char* what;
        bool removedDuringTheRise;
        bool queuedBehindAnother;
    };
    for (const Case& c : {Case{"shown and rising", false, false}, Case{"removed during its rise", true, false},
                          Case{"queued with its slide", false, true}}) {
        std::weak_ptr<Dialog> weakDialog;
        std::weak_ptr<DialogTransition> weakSlide;
        {
            // A manager of its own, because the fixture holds on to the shared one. It also has to
            // show and remove dialogs with neither a scene manager nor a UI.
            auto own = std::make_shared<DialogManager>(nullptr, nullptr);
            stage->addChild(own);
            // Occupies the layer, so the summary waits in the queue together with a slide that has
            // not started.
            if (c.queuedBehindAnother)
                own->displayDialog(makeDialog("first"), DialogManager::DIALOG_LAYER);
            const auto summary = makeDialog("summary");
            const auto slide = std::make_shared<DialogSlideTransition>("y", 0.75, false, 0, "easeInElastic");
            weakDialog = summary;
            weakSlide = slide;
            own->displayDialog(summary, DialogManager::DIALOG_LAYER, slide);
            // Stops well inside the slide's 0.75 s, so the manager goes while it is still running.
            advance(0.3);
            if (c.removedDuringTheRise)
                own->removeDialog(summary);
            // Drops the stage's reference; the local one goes at the end of the block. No destroy
            // or clearDialogs is called, so letting go of the manager has to be enough to free the
            // rest.
            own->removeFromParent();
        }
        EXPECT_TRUE(weakDialog.expired()) << c.what;
        EXPECT_TRUE(weakSlide.expired()) << c.what;
        // One second is more than the 0.45 s the slide had left, so a tween that was still
        // registered would run to its end here.
        EXPECT_NO_THROW(advance(1)) << c.what << ": the slide's tween outlives nothing it moves";
    }
}

// How long the slides of two dialogs last when both are started at the same moment.
struct OverlapCase {
    double firstDuration;
    double secondDuration;
};

// Names the case in test listings.
void PrintTo(const OverlapCase& c, std::ostream* os)
{
    *os << c.firstDuration << " s and " << c.secondDuration << " s";
}

class DialogTransitionOverlapTest : public DialogManagerTest, public ::testing::WithParamInterface<OverlapCase> {};

// Two dialogs rising at once: whichever transition ends first, the manager still counts as
// transitioning until the other one has ended too.
TEST_P(DialogTransitionOverlapTest, TransitioningLastsUntilEveryRunningTransitionHasEnded)
{
    const OverlapCase& c = GetParam();
    manager->displayDialog(makeDialog("a"), DialogManager::DIALOG_LAYER,
                           std::make_shared<DialogSlideTransition>("y", c.firstDuration, false, 0));
    // Goes to another layer than the first dialog; on the same layer it would wait instead of
    // rising alongside it.
    manager->displayDialog(makeDialog("b"), DialogManager::ERROR_LAYER,
                           std::make_shared<DialogSlideTransition>("x", c.secondDuration, false, 0));
    log.clear();

    // For 0.5 s and 1.0 s this stops at 0.6 s: the shorter slide has ended and the longer one has
    // not. The single log entry is that one's transitionEnding.
    advance(std::min(c.firstDuration, c.secondDuration) + 0.1);
    EXPECT_EQ(log.size(), 1u) << "one transition has ended";
    EXPECT_TRUE(manager->isTransitioning()) << "the first completion ended the other transition's record";
    // The difference of 0.5 s brings the clock to 1.1 s, past the longer slide as well.
    advance(std::abs(c.firstDuration - c.secondDuration));
    EXPECT_EQ(log.size(), 2u);
    EXPECT_FALSE(manager->isTransitioning());
}

// Both orders are needed: once the slide started first ends first, once the one started last does.
INSTANTIATE_TEST_SUITE_P(Orders, DialogTransitionOverlapTest,
                         ::testing::Values(OverlapCase{0.5, 1.0}, OverlapCase{1.0, 0.5}));

TEST_F(DialogManagerTest, ClearDialogsDoesNotKillATransitionThatHasEnded)
{
    const auto dialog = makeDialog("a");
    manager->displayDialog(dialog, DialogManager::DIALOG_LAYER,
                           std::make_shared<DialogSlideTransition>("y", 0.5, false, 0));
    // Lets the 0.5 s slide finish by itself, which logs its ending once.
    advance(0.6);
    log.clear();

    manager->clearDialogs();

    // A second transitionEnding at the front would mean that the finished slide had been kept and
    // killed again.
    EXPECT_THAT(log, ElementsAre("menu.deactivating", "ui.deactivating", "a.onRemove", "a.destroy"));
}

TEST_F(DialogManagerTest, ClearDialogsRemovesEveryDialogOfEveryLayerAndKillsTheTransition)
{
    const auto lowA = makeDialog("low1");
    const auto lowB = makeDialog("low2");
    const auto message = makeDialog("message");
    const auto rising = makeDialog("rising", true);
    const auto waiting = makeDialog("waiting");
    const auto error = makeDialog("error");
    const auto waitingError = makeDialog("waitingError");
    manager->displayDialog(lowA, DialogManager::LOWER_DIALOG_LAYER);
    // The lower layer does not queue: both of its dialogs are shown at once, which is why both get
    // onRemove below.
    manager->displayDialog(lowB, DialogManager::LOWER_DIALOG_LAYER);
    manager->displayDialog(message, DialogManager::MESSAGE_LAYER);
    manager->displayDialog(rising, DialogManager::DIALOG_LAYER, std::make_shared<DialogSlideTransition>("y", 0.75));
    manager->displayDialog(waiting, DialogManager::DIALOG_LAYER);
    manager->displayDialog(error, DialogManager::ERROR_LAYER);
    manager->displayDialog(waitingError, DialogManager::ERROR_LAYER);
    log.clear();

    manager->clearDialogs();

    // The running slide is killed first. The queues follow, upper layer before lower, and their
    // dialogs are just destroyed; emptying them early keeps a waiting dialog from moving up when
    // the shown one goes. Then the shown dialogs leave from the lowest layer to the highest. Scene
    // and UI are deactivated when the fifth and last of them, the error, is taken away.
    EXPECT_THAT(log, ElementsAre("rising.transitionEnding", "waitingError.destroy", "waiting.destroy", "low1.onRemove",
                                 "low1.destroy", "low2.onRemove", "low2.destroy", "message.onRemove", "message.destroy",
                                 "rising.onRemove", "rising.destroy", "menu.deactivating", "ui.deactivating",
                                 "error.onRemove", "error.destroy"));
    // No time has passed, so the dialog was still one stage height down; killing the slide puts it
    // at its end position.
    EXPECT_FLOAT_EQ(rising->y(), 0);
    EXPECT_FALSE(manager->isTransitioning());
    EXPECT_EQ(manager->activeCount(), 0);
    EXPECT_EQ(manager->currentDialog(), nullptr);
    EXPECT_FALSE(manager->isDarkened());
}

TEST_F(DialogManagerTest, ClearDialogsWithoutTransitionOrDialogsDoesNothing)
{
    // With nothing open, clearing must not send a deactivation that had no activation before it.
    EXPECT_NO_THROW(manager->clearDialogs());
    EXPECT_TRUE(log.empty());
}

TEST_F(DialogManagerTest, TransitionWithoutItsOwnKillFailsWhenKilled)
{
    manager->displayDialog(makeDialog("a"), DialogManager::DIALOG_LAYER, std::make_shared<UnkillableTransition>());
    try {
        // Clearing kills the transitions still running, and this one falls through to the base
        // version, which throws.
        manager->clearDialogs();
        FAIL() << "the base kill ran silently";
    } catch (const std::logic_error& error) {
        EXPECT_EQ(error.what(), std::string("MUST OVERRIDE THE KILL FUNCTION FOR A DIALOG TRANSITION!"));
    }
}

/// A dialog with one button that closes it by the close convention.
class OneButtonDialog : public Dialog {
public:
    // The answer runs before the dialog is removed and may be left empty; calling an empty
    // std::function would throw, so the handler tests it first.
    OneButtonDialog(Log& log, std::function<void()> answer) : Dialog(this), mLog(log), mAnswer(std::move(answer))
    {
        auto texture = display::Texture::fromPixels(display::PixelImage(100, 50));
        mButton = std::make_shared<S_UIButton>(texture);
        mButton->setPosition(100, 100);
        addChild(mButton);
        mButton->addEventListener(display::Event::TRIGGERED, [this](display::Event&) {
            if (mAnswer)
                mAnswer();
            // Runs the dialog's destroy while the button is still sending its event. The next line
            // reads a member, so the dialog has to stay alive until the handler returns even
            // though the manager has let go of it.
            dialogManager()->removeDialog(this);
            mLog.push_back("handler returned");
        });
    }
    void destroy() override
    {
        mLog.push_back("dialog.destroy");
        // Takes the button off while its own TRIGGERED listener is further up the call stack.
        mButton->removeFromParent(true);
        Dialog::destroy();
    }

private:
    Log& mLog;
    std::function<void()> mAnswer;
    std::shared_ptr<S_UIButton> mButton;
};

TEST_F(DialogManagerTest, ButtonHandlerMayRemoveAndDestroyItsOwnDialog)
{
    // The block ends the test's ownership, so that the manager is left as the dialog's owner
    // before the tap.
    std::weak_ptr<OneButtonDialog> weak;
    {
        auto dialog = std::make_shared<OneButtonDialog>(log, [this] { log.push_back("answer"); });
        weak = dialog;
        manager->displayDialog(dialog, DialogManager::DIALOG_LAYER);
    }
    log.clear();

    // The dialog is shown without a slide and sits at the origin, so the tap falls inside the
    // button's area of x 100 to 200 and y 100 to 150.
    stage->touchProcessor().began(1, {150, 120});
    stage->touchProcessor().ended(1, {150, 120});

    // The last entry is written after the destruction, from inside the dialog's own handler, which
    // shows that the dialog outlived its removal.
    EXPECT_THAT(log,
                ElementsAre("answer", "menu.deactivating", "ui.deactivating", "dialog.destroy", "handler returned"));
    // Once the touch has been handled, nothing may hold the dialog any longer.
    EXPECT_TRUE(weak.expired());
    EXPECT_EQ(manager->activeCount(), 0);
}

TEST_F(DialogManagerTest, LayerOutsideOneToFourIsRefused)
{
    // The background layer belongs to the darkening rectangle and takes no dialogs. The refusal
    // has to come before the dialog is counted.
    EXPECT_THROW(manager->displayDialog(makeDialog("a"), DialogManager::BACKGROUND_LAYER), std::invalid_argument);
    EXPECT_EQ(manager->activeCount(), 0);
}

} // namespace
