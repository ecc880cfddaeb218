#pragma once

#include "../dialogs/DialogFixture.h"
#include "../framework/FrameworkFixture.h"

#include "API/Config.h"
#include "API/SetRecord.h"
#include "GameStorage.h"
#include "HeadlessApp.h"
#include "PlayerRecord.h"
#include "Scenes/Scene.h"
#include "Scenes/SceneManager.h"
#include "Scenes/Transitions/SceneSlideTransition.h"
#include "TalvoroGame.h"
#include "UI/GameUI.h"
#include "UI/widgets/S_UIButton.h"
#include "Utils/LocalStorage.h"
#include "Utils/SoundManager.h"

#include "platform/assets/AssetManager.h"
#include "platform/audio/SilentDevice.h"
#include "platform/display/TextField.h"

#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace hudtest {

using dialogtest::StubMenu;

/// A level screen stand-in that counts what the display asks of it.
class StubLevel : public Scene, public GameUI::LevelScreen {
public:
    StubLevel(std::string set, unsigned index) : Scene(this), mSet(std::move(set)), mIndex(index) {}
    const std::string& setID() const override { return mSet; }
    unsigned levelIndex() const override { return mIndex; }
    bool hintMode() const override { return inHintMode; }
    void toggleHintMode() override
    {
        inHintMode = !inHintMode;
        ++toggles;
    }
    void saveProgress() override { ++saves; }
    void settlePendingWin() override {}
    unsigned backButtonHandler() override { return backAnswer; }

    bool inHintMode = false;
    int toggles = 0;
    int saves = 0;
    unsigned backAnswer = BACK_ACTION_EXTERNAL;

protected:
    void load(const ScenePtr&, bool) override {}

private:
    std::string mSet;
    unsigned mIndex;
};

/// Help and settings panels that only remember whether they are shown, and raise and lower the
/// display's darkening cover as the real ones do.
class StubPanels : public GameUI::Panels {
public:
    void build(GameUI& ui) override
    {
        mUi = &ui;
        ++builds;
    }
    bool helpShown() const override { return help; }
    bool settingsShown() const override { return settings; }
    void closeHelp() override
    {
        help = false;
        ++helpCloses;
        mUi->disableOpaqueBackground();
    }
    void closeSettings() override
    {
        settings = false;
        ++settingsCloses;
        mUi->disableOpaqueBackground();
    }
    void helpClickHandler() override { ++helpClicks; }
    void settingsClickHandler() override { ++settingsClicks; }
    void setGoogleGamesLoginButtonState() override { ++loginStates; }

    void openHelp()
    {
        help = true;
        mUi->enableOpaqueBackground();
    }
    void openSettings()
    {
        settings = true;
        mUi->enableOpaqueBackground();
    }

    bool help = false;
    bool settings = false;
    int builds = 0;
    int helpCloses = 0;
    int settingsCloses = 0;
    int helpClicks = 0;
    int settingsClicks = 0;
    int loginStates = 0;

private:
    GameUI* mUi = nullptr;
};

/// The two atlases and the font, loaded once for all tests (the message boxes' tests load the same).
inline std::shared_ptr<assets::AssetManager> hudAssets() { return dialogtest::dialogAssets(); }

/// The framework's stage and hand-stepped clock with the game's pictures, the effects on a silent
/// device, a storage file in a temporary directory holding a new player's record, and a scene
/// stack and heads-up display on the stage as the root holds them, with stand-in panels and
/// screens. `initialize` has run; the display is still invisible.
class HudFixture : public FrameworkFixture {
public:
    static constexpr double SOUND_MS = 60000;

    void installServices(TalvoroGame::Services services) override
    {
        headless::openStorageIn(dir.path());

        sfx = std::make_shared<SoundManager>(clock());
        for (const char* id : {"hint_sound", "slide_left", "slide_right", "menu_sound"})
            sfx->addSound(id, device.makeSound(SOUND_MS));
        sceneManager = std::make_shared<SceneManager>();
        ui = std::make_shared<GameUI>(sceneManager.get());
        services.assets = hudAssets();
        services.sfxManager = sfx;
        services.sceneManager = sceneManager;
        services.ui = ui;
        FrameworkFixture::installServices(std::move(services));
        TalvoroGame::setUserData(PlayerRecord::defaultRecord());

        panels = std::make_shared<StubPanels>();
        ui->setPanels(panels);
        GameUI::SceneFactories factories;
        factories.gameScene = [this](const std::string& set, unsigned index, const SetRecord& record) {
            gameScenesBuilt.push_back({set, index});
            builtSetRecord = &record;
            lastLevel = std::make_shared<StubLevel>(set, index);
            return lastLevel;
        };
        factories.menuScene = [this](const std::optional<std::string>& set, int page) {
            menusBuilt.push_back({set, page});
            return std::make_shared<StubMenu>();
        };
        ui->setSceneFactories(factories);
        ui->initialize();
        stage->addChild(sceneManager);
        stage->addChild(ui);
    }

    void TearDown() override
    {
        sceneManager->destroy();
        ui->dispose();
        sfx->destroy();
        FrameworkFixture::TearDown();
        LocalStorage::reset();
    }

    /// The effects playing now, by id with their volumes; they are stopped, so the next call
    /// sees only what was played after this one.
    std::map<std::string, double> takeSounds()
    {
        std::map<std::string, double> played;
        for (const char* id : {"hint_sound", "slide_left", "slide_right", "menu_sound"}) {
            if (!sfx->soundIsPlaying(id))
                continue;
            played[id] = sfx->getSoundVolume(id);
            sfx->stopSound(id);
        }
        return played;
    }

    /// Shows a scene at once as the current one.
    template <typename T>
    std::shared_ptr<T> show(std::shared_ptr<T> scene)
    {
        sceneManager->loadNewScene(scene);
        return scene;
    }

    /// Shows the header of a mode and lets its first slide (1.6 s) end.
    void showHeader(int mode)
    {
        if (mode == GameUI::MENU_MODE)
            ui->showMenuScene();
        else
            ui->showGameScene();
        advance(1.7);
    }

    headless::TempDir dir;
    audio::SilentDevice device;
    std::shared_ptr<SoundManager> sfx;
    std::shared_ptr<SceneManager> sceneManager;
    std::shared_ptr<GameUI> ui;
    std::shared_ptr<StubPanels> panels;
    std::vector<std::pair<std::string, unsigned>> gameScenesBuilt;
    const SetRecord* builtSetRecord = nullptr;
    std::shared_ptr<StubLevel> lastLevel;
    std::vector<std::pair<std::optional<std::string>, int>> menusBuilt;
};

} // namespace hudtest
