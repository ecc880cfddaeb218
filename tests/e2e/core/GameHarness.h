#pragma once

#include "EmbeddedAssets.h"
#include "FakeServices.h"
#include "GameSettings.h"
#include "HeadlessApp.h"
#include "Scenes/Scene.h"
#include "Scenes/SceneManager.h"
#include "Screenshot.h"
#include "Talvoro.h"
#include "TalvoroGame.h"
#include "UI/widgets/S_UIButton.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <span>
#include <string>

namespace coretest {

using headless::Screenshot;

/// The whole game in-process on a headless runtime with recording service fakes. The data
/// directory can be shared between runs (a second start of the same device).
class Game {
public:
    /// A game acting as `device` on the data directory `dataDir` (kept by the caller).
    /// `pack` replaces the embedded files (they must outlive the game). `prepare` sets up the
    /// fakes (what the device supports) before the game is constructed.
    Game(const std::string& device, const std::filesystem::path& dataDir, bool answerServices = true,
         GameSettings settings = {}, std::span<const assets::EmbeddedFile> pack = EmbeddedAssets::files(),
         const std::function<void(fakes::FakeServices&)>& prepare = {})
    {
        runtime::ApplicationOptions options = headless::HeadlessApp::defaultOptions();
        options.device = device;
        options.dataDir = dataDir;
        mRuntime = std::make_unique<runtime::Application>(options);
        mDriver = std::make_unique<runtime::TestDriver>(*mRuntime);
        if (mRuntime->device().properties)
            fakes.deviceProperties->answer = *mRuntime->device().properties;
        // Like the platform's own clients: what the fakes answer arrives before the next frame.
        if (answerServices)
            mPump = mRuntime->onBeforeEvents([this] { fakes.release(); });
        if (prepare)
            prepare(fakes);
        game = std::make_unique<Talvoro>(*mRuntime, pack, fakes.services, std::move(settings));
    }
    ~Game()
    {
        game.reset();
        if (mPump)
            mRuntime->removeListener(mPump);
        mDriver.reset();
        mRuntime.reset();
    }

    runtime::Application& app() { return *mRuntime; }
    runtime::TestDriver& driver() { return *mDriver; }
    TalvoroGame* root() { return game->root(); }

    /// Runs until the Play button is shown (at most 10 s of the runtime clock).
    bool runToPlay()
    {
        return driver().runUntil([this] { return root() && root()->playButton(); }, 10);
    }
    /// Taps the Play button's centre and runs a second.
    void tapPlay()
    {
        const auto& button = root()->playButton();
        const display::Rectangle bounds = button->getBounds(root());
        driver().tap(bounds.x + bounds.width / 2, bounds.y + bounds.height / 2);
        driver().runSeconds(1);
    }
    /// Taps Play and puts `scene` in the main menu's place as soon as the menu is loaded, before
    /// the menu brings in its header and sets panel; then runs a second. For tests of what stands
    /// over a plain scene.
    void tapPlayOver(const std::shared_ptr<Scene>& scene)
    {
        const auto& button = root()->playButton();
        const display::Rectangle bounds = button->getBounds(root());
        driver().tap(bounds.x + bounds.width / 2, bounds.y + bounds.height / 2);
        driver().runUntil([] { return TalvoroGame::sceneManager() && TalvoroGame::sceneManager()->currentScene(); }, 2);
        TalvoroGame::sceneManager()->loadNewScene(scene);
        driver().runSeconds(1);
    }
    /// Writes a screenshot of the next frame and reads it back.
    std::unique_ptr<Screenshot> screenshot(const std::filesystem::path& file)
    {
        app().requestScreenshot(file);
        driver().runFrames(1);
        return std::make_unique<Screenshot>(file);
    }

    fakes::FakeServices fakes;
    std::unique_ptr<Talvoro> game;

private:
    std::unique_ptr<runtime::Application> mRuntime;
    std::unique_ptr<runtime::TestDriver> mDriver;
    runtime::ListenerId mPump = 0;
};

} // namespace coretest
