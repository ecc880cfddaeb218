// The scene stack and the dialog manager on the headless runtime, played with touches through the
// test driver: a button on a red scene slides a green scene in (pushing the red one out), a button
// on the green scene opens a darkened dialog, and the dialog's own button closes it. Screenshots
// are checked by sampling where each scene's coloured content should be.
#include "../../unit/display/DisplayTestSupport.h"

#include "HeadlessApp.h"
#include "Screenshot.h"

#include "Dialogs/Dialog.h"
#include "Dialogs/DialogManager.h"
#include "Scenes/Scene.h"
#include "Scenes/SceneManager.h"
#include "Scenes/Transitions/SceneSlideTransition.h"
#include "TalvoroGame.h"
#include "UI/widgets/S_UIButton.h"

#include "platform/display/DisplayHost.h"
#include "platform/display/Quad.h"
#include "platform/display/Sprite.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

// A window half the stage's size: every stage unit is half a pixel.
constexpr int WINDOW_WIDTH = 320;
constexpr int WINDOW_HEIGHT = 480;
constexpr float STAGE_WIDTH = 640;
constexpr float STAGE_HEIGHT = 960;

constexpr std::uint32_t RED = 0xFF0000;
constexpr std::uint32_t GREEN = 0x00FF00;
constexpr std::uint32_t WHITE = 0xFFFFFF;
constexpr std::uint32_t BLACK = 0x000000;
constexpr std::uint32_t BLUE = 0x0000FF;
constexpr std::uint32_t YELLOW = 0xFFFF00;
constexpr std::uint32_t MAGENTA = 0xFF00FF;

using headless::darkened;

/// Whether two colours agree within a few steps on every channel (blending rounds).
bool near(std::uint32_t actual, std::uint32_t expected) { return headless::near(actual, expected, 3); }

struct Sample {
    std::string what;
    float x;
    float y;
    std::uint32_t colour;
};

void expectSamples(const headless::Screenshot& shot, const std::string& when, const std::vector<Sample>& samples)
{
    for (const Sample& s : samples)
        EXPECT_TRUE(near(shot.at(s.x, s.y), s.colour))
            << when << ", " << s.what << " at (" << s.x << ", " << s.y << "): " << std::hex << shot.at(s.x, s.y)
            << " instead of " << s.colour;
}

std::shared_ptr<display::Quad> addQuad(display::Sprite& parent, float x, float y, float width, float height,
                                       std::uint32_t colour)
{
    auto quad = std::make_shared<display::Quad>(width, height, colour);
    quad->setPosition(x, y);
    parent.addChild(quad);
    return quad;
}

/// A button of one colour whose "triggered" runs `onTap`.
std::shared_ptr<S_UIButton> addButton(display::Sprite& parent, float x, float y, float width, float height,
                                      std::uint32_t colour, std::function<void()> onTap)
{
    auto button = std::make_shared<S_UIButton>(
        displaytest::solidTexture(static_cast<int>(width), static_cast<int>(height), 0xFF000000 | colour));
    button->setPosition(x, y);
    button->addEventListener(display::Event::TRIGGERED, [onTap = std::move(onTap)](display::Event&) { onTap(); });
    parent.addChild(button);
    return button;
}

/// A full-stage scene of one colour with a stripe that shows where the scene stands and one
/// button; it records the hooks the framework calls on it.
class ColourScene : public Scene {
public:
    struct Look {
        std::uint32_t colour;
        float stripeX;
        std::uint32_t stripeColour;
        float buttonX;
        std::uint32_t buttonColour;
    };

    ColourScene(std::string name, Look look, std::vector<std::string>& log, std::function<void()> onButton)
        : Scene(this), mName(std::move(name)), mLook(look), mLog(log), mOnButton(std::move(onButton))
    {
    }

    void sceneTransitionStarting(bool isNewScene) override
    {
        record(isNewScene ? "starting(true)" : "starting(false)");
    }
    void sceneTransitionEnding(bool isNewScene) override
    {
        record(isNewScene ? "ending(true)" : "ending(false)");
        if (isNewScene)
            endingMs = static_cast<double>(TalvoroGame::millis());
    }
    void dialogActivating() override { record("dialogActivating"); }
    void dialogDeactivating() override { record("dialogDeactivating"); }
    void destroy() override
    {
        record("destroy");
        removeChildren(0, -1, true);
        Scene::destroy();
    }

    /// When the framework told this scene, as the new one, that its slide had ended.
    double endingMs = -1;

protected:
    void load(const ScenePtr&, bool willAnimate) override
    {
        record(willAnimate ? "load(animated)" : "load");
        addQuad(*this, 0, 0, STAGE_WIDTH, STAGE_HEIGHT, mLook.colour);
        addQuad(*this, mLook.stripeX, 0, 40, 700, mLook.stripeColour);
        addButton(*this, mLook.buttonX, 800, 160, 80, mLook.buttonColour, [this] { mOnButton(); });
    }

private:
    void record(const std::string& hook) { mLog.push_back(mName + "." + hook); }

    std::string mName;
    Look mLook;
    std::vector<std::string>& mLog;
    std::function<void()> mOnButton;
};

/// A darkened white panel whose magenta button closes it, as every game dialog closes itself:
/// from its button's handler, through the manager.
class PanelDialog : public Dialog {
public:
    explicit PanelDialog(std::vector<std::string>& log) : Dialog(this), mLog(log)
    {
        setDarken(true);
        addQuad(*this, 120, 330, 400, 300, WHITE);
        addButton(*this, 220, 510, 200, 80, MAGENTA, [this] {
            mLog.push_back("dialog.close");
            dialogManager()->removeDialog(this);
        });
    }
    void onShow() override { mLog.push_back("dialog.onShow"); }
    void destroy() override
    {
        mLog.push_back("dialog.destroy");
        removeChildren(0, -1, true);
        Dialog::destroy();
    }

private:
    std::vector<std::string>& mLog;
};

/// Runs the framework on a window of WINDOW_WIDTH x WINDOW_HEIGHT pixels.
class FrameworkScreenshot : public ::testing::Test {
protected:
    void SetUp() override { std::filesystem::create_directories(FRAMEWORK_SHOTS_DIR); }
    void TearDown() override { TalvoroGame::resetServices(); }

    /// The root: the scene stack below the dialog manager, both reachable as the game's services.
    display::DisplayObjectPtr buildRoot()
    {
        auto root = std::make_shared<display::Sprite>();
        sceneManager = std::make_shared<SceneManager>();
        dialogManager = std::make_shared<DialogManager>(sceneManager.get(), nullptr);
        TalvoroGame::Services services;
        services.sceneManager = sceneManager;
        services.dialogManager = dialogManager;
        services.stageWidth = static_cast<int>(STAGE_WIDTH);
        services.stageHeight = static_cast<int>(STAGE_HEIGHT);
        services.millis = [this] { return static_cast<std::int64_t>(harness.app().millis()); };
        TalvoroGame::setServices(services);
        root->addChild(sceneManager);
        root->addChild(dialogManager);
        return root;
    }

    std::unique_ptr<headless::Screenshot> screenshot(const std::string& name)
    {
        const std::filesystem::path file = std::filesystem::path(FRAMEWORK_SHOTS_DIR) / name;
        std::filesystem::remove(file);
        harness.app().requestScreenshot(file);
        harness.driver().runFrames(1);
        return std::make_unique<headless::Screenshot>(file);
    }

    headless::HeadlessApp harness{[] {
        runtime::ApplicationOptions window = headless::HeadlessApp::defaultOptions();
        window.width = WINDOW_WIDTH;
        window.height = WINDOW_HEIGHT;
        return window;
    }()};
    std::shared_ptr<SceneManager> sceneManager;
    std::shared_ptr<DialogManager> dialogManager;
    std::vector<std::string> log;
};

TEST_F(FrameworkScreenshot, SlideInANewSceneThenOpenAndCloseADialogByTouch)
{
    double slideStartMs = -1;
    std::weak_ptr<PanelDialog> shownDialog;
    int dialogsOpened = 0;

    // Red scene: a white stripe at 560..600 and a blue button at the bottom right that slides the
    // green scene in. Green scene: a black stripe at 20..60 and a yellow button that opens the panel.
    std::shared_ptr<ColourScene> green;
    auto red = std::make_shared<ColourScene>("red", ColourScene::Look{RED, 560, WHITE, 440, BLUE}, log, [&] {
        if (sceneManager->isTransitioning())
            return;
        slideStartMs = harness.app().millis();
        sceneManager->transitionToScene(green, true, std::make_shared<SceneSlideTransition>("x", 1.6));
    });
    green = std::make_shared<ColourScene>("green", ColourScene::Look{GREEN, 20, BLACK, 240, YELLOW}, log, [&] {
        ++dialogsOpened;
        auto dialog = std::make_shared<PanelDialog>(log);
        shownDialog = dialog;
        dialogManager->displayDialog(dialog, DialogManager::DIALOG_LAYER);
    });

    display::DisplayHost host(harness.app(), STAGE_WIDTH, STAGE_HEIGHT, [this] { return buildRoot(); });
    harness.driver().runFrames(1);
    ASSERT_NE(host.root(), nullptr);
    sceneManager->loadNewScene(red);
    harness.driver().runFrames(1);

    // The player taps the red scene's button: the slide starts and first waits 0.2 s.
    harness.driver().tap(520, 840);
    ASSERT_TRUE(harness.driver().runUntil([&] { return slideStartMs >= 0; }, 1));
    EXPECT_TRUE(sceneManager->isTransitioning());
    EXPECT_EQ(sceneManager->currentScene(), red) << "the outgoing scene stays current during the slide";
    const auto start = screenshot("1-slide-start.png");
    ASSERT_TRUE(start->valid());
    EXPECT_FLOAT_EQ(green->x(), STAGE_WIDTH) << "the new scene waits one stage to the right";
    EXPECT_FLOAT_EQ(red->x(), 0);
    expectSamples(*start, "start of the slide",
                  {{"red scene", 300, 400, RED},
                   {"red scene's stripe in place", 580, 400, WHITE},
                   {"red scene's button", 520, 840, BLUE},
                   {"right edge, the green scene not yet in", 630, 900, RED}});

    // Halfway through the movement (0.2 s still, then 0.8 of the 1.6 s): both scenes stand as
    // one strip with the seam at the green scene's left edge.
    ASSERT_TRUE(harness.driver().runUntil([&] { return harness.app().millis() - slideStartMs >= 1000 - 34; }, 2));
    const auto middle = screenshot("2-slide-middle.png");
    ASSERT_TRUE(middle->valid());
    const float seam = green->x();
    EXPECT_GT(seam, 40);
    EXPECT_LT(seam, 120) << "eased out: most of the way after half the movement";
    EXPECT_FLOAT_EQ(red->x(), seam - STAGE_WIDTH) << "the old scene is pushed along";
    expectSamples(*middle, "middle of the slide",
                  {{"red scene left of the seam", seam / 2, 400, RED},
                   {"red scene's stripe pushed along", seam - 60, 400, WHITE},
                   {"green scene's stripe right of the seam", seam + 40, 400, BLACK},
                   {"green scene", seam + 200, 400, GREEN},
                   {"green scene at the right edge", 630, 400, GREEN},
                   {"green scene's button coming in", seam + 320, 840, YELLOW}});

    // The end: 1.8 s after the tap the green scene stands alone and is current; the red one has
    // been unloaded and destroyed.
    ASSERT_TRUE(harness.driver().runUntil([&] { return !sceneManager->isTransitioning(); }, 2));
    harness.driver().runFrames(1);
    EXPECT_NEAR(green->endingMs - slideStartMs, 1800, 40);
    const auto end = screenshot("3-slide-end.png");
    ASSERT_TRUE(end->valid());
    EXPECT_FLOAT_EQ(green->x(), 0);
    EXPECT_EQ(sceneManager->currentScene(), green);
    EXPECT_EQ(red->parent(), nullptr);
    expectSamples(*end, "end of the slide",
                  {{"green scene's stripe", 40, 400, BLACK},
                   {"green scene", 320, 400, GREEN},
                   {"green scene where the red stripe was", 580, 400, GREEN},
                   {"green scene's button", 320, 840, YELLOW}});
    EXPECT_EQ(log, (std::vector<std::string>{"red.load", "green.load(animated)", "red.starting(false)",
                                             "green.starting(true)", "red.destroy", "red.ending(false)",
                                             "green.ending(true)"}));
    log.clear();

    // The player opens the panel: the screen darkens under it, and the darkening takes the taps
    // that would reach the scene's button.
    harness.driver().tap(320, 840);
    harness.driver().runFrames(3);
    ASSERT_EQ(dialogsOpened, 1);
    EXPECT_EQ(dialogManager->currentDialog(), shownDialog.lock());
    const auto open = screenshot("4-dialog-open.png");
    ASSERT_TRUE(open->valid());
    expectSamples(*open, "dialog open",
                  {{"panel", 320, 400, WHITE},
                   {"panel's close button", 320, 550, MAGENTA},
                   {"darkened scene", 320, 200, darkened(GREEN)},
                   {"darkened stripe", 40, 400, BLACK},
                   {"darkened scene's button", 320, 840, darkened(YELLOW)}});
    harness.driver().tap(320, 840);
    harness.driver().runFrames(3);
    EXPECT_EQ(dialogsOpened, 1) << "a tap through the darkening reached the scene";

    // The player taps the close button: the panel removes and destroys itself from its own
    // handler, and the scene is told that no dialog is left.
    harness.driver().tap(320, 550);
    harness.driver().runFrames(3);
    EXPECT_TRUE(shownDialog.expired()) << "the manager let go of the closed dialog";
    EXPECT_EQ(dialogManager->currentDialog(), nullptr);
    EXPECT_FALSE(dialogManager->visible());
    EXPECT_EQ(log, (std::vector<std::string>{"green.dialogActivating", "dialog.onShow", "dialog.close",
                                             "green.dialogDeactivating", "dialog.destroy"}));
    const auto closed = screenshot("5-dialog-closed.png");
    ASSERT_TRUE(closed->valid());
    expectSamples(*closed, "dialog closed",
                  {{"green scene where the panel was", 320, 400, GREEN},
                   {"green scene where the close button was", 320, 550, GREEN},
                   {"green scene's button, bright again", 320, 840, YELLOW}});

    dialogManager->destroy();
    sceneManager->destroy();
}

} // namespace
