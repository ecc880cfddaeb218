#pragma once

#include "../dialogs/DialogFixture.h"
#include "../framework/FrameworkFixture.h"

#include "Dialogs/DialogManager.h"
#include "EmbeddedAssets.h"
#include "FakeServices.h"
#include "GameServices.h"
#include "GameStorage.h"
#include "HeadlessApp.h"
#include "PlayerRecord.h"
#include "Scenes/Scene.h"
#include "Scenes/SceneManager.h"
#include "TalvoroGame.h"
#include "TestSettings.h"
#include "UI/GameUI.h"
#include "UI/HelpSettingsPanels.h"
#include "UI/PanelServices.h"
#include "UI/widgets/S_UIButton.h"
#include "Utils/ContextSaver.h"
#include "Utils/LocalStorage.h"
#include "Utils/SoundManager.h"

#include "platform/assets/AssetManager.h"
#include "platform/audio/SilentChannel.h"
#include "platform/audio/SilentDevice.h"

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace panelstest {

using dialogtest::StubMenu;

/// The platform clients as a device of the chosen platform sees them, with a browser that
/// remembers what it was asked to open.
class DeviceServices : public ClientPanelServices {
public:
    explicit DeviceServices(std::string platform) : mPlatform(std::move(platform)) {}
    std::string platform() const override { return mPlatform; }
    bool openURL(const std::string& url) override
    {
        opened.push_back(url);
        return true;
    }
    std::vector<std::string> opened;

private:
    std::string mPlatform;
};

/// The atlases (the tutorial pictures are on the panel page), the font, loaded once for all tests.
inline std::shared_ptr<assets::AssetManager> panelAssets()
{
    static const std::shared_ptr<assets::AssetManager> manager = [] {
        dialogtest::dialogAssets(); // registers the font
        auto loaded = std::make_shared<assets::AssetManager>();
        for (std::string_view name :
             {EmbeddedAssets::UI_Layer, EmbeddedAssets::UI_AtlasXML, EmbeddedAssets::Game_Layer,
              EmbeddedAssets::Game_AtlasXML, EmbeddedAssets::Splash_Layer, EmbeddedAssets::Splash_AtlasXML,
              EmbeddedAssets::Panel_Layer, EmbeddedAssets::Panel_AtlasXML})
            loaded->enqueue(*EmbeddedAssets::find(name));
        const std::vector<std::string> errors = loaded->loadQueueNow();
        EXPECT_TRUE(errors.empty()) << errors.front();
        return loaded;
    }();
    return manager;
}

/// The framework's stage and hand-stepped clock with the game's pictures; a storage file in a
/// temporary directory holding a new player's record and the three options; effects and music
/// on a silent device (the menu music playing); a scene stack with a stand-in menu, the heads-up
/// display and the dialog manager on the stage as the root holds them. `startUi` builds the
/// display with the real panels for a platform and lets the menu header arrive.
class PanelsFixture : public FrameworkFixture {
public:
    static constexpr double LONG_SOUND_MS = 600000;
    static constexpr const char* CONTACT_URL = "https://example.test/contact";

    void installServices(TalvoroGame::Services services) override
    {
        headless::openStorageIn(dir.path());
        for (const char* option : {"soundOption", "musicOption", "shakeOption"})
            LocalStorage::setItem(option, true);

        sfx = std::make_shared<SoundManager>(clock());
        for (const char* id : {"menu_sound", "hint_sound", "slide_left", "slide_right"})
            sfx->addSound(id, device.makeSound(LONG_SOUND_MS));
        music = std::make_shared<SoundManager>(clock());
        music->addSound("menu_music", device.makeSound(LONG_SOUND_MS));
        music->playSound("menu_music", 1, -1);
        contextSaver = std::make_shared<ContextSaver>(true);
        sceneManager = std::make_shared<SceneManager>();
        ui = std::make_shared<GameUI>(sceneManager.get());
        dialogs = std::make_shared<DialogManager>(sceneManager.get(), ui.get());
        services.assets = panelAssets();
        services.sfxManager = sfx;
        services.musicManager = music;
        services.contextSaver = contextSaver;
        services.sceneManager = sceneManager;
        services.ui = ui;
        services.dialogManager = dialogs;
        services.stageHeight = stageHeight();
        services.clients = &fakes.services;
        FrameworkFixture::installServices(std::move(services));
        GameServices::instance().setGoogleGamesIds(headless::testGoogleGamesIds());
        TalvoroGame::setUserData(PlayerRecord::defaultRecord());
        TalvoroGame::saveUserData();
        stage->addChild(sceneManager);
        stage->addChild(ui);
        stage->addChild(dialogs);
    }

    void TearDown() override
    {
        dialogs->destroy();
        sceneManager->destroy();
        ui->dispose();
        sfx->destroy();
        music->destroy();
        FrameworkFixture::TearDown();
        LocalStorage::reset();
    }

    /// The logical stage height the game is told.
    virtual int stageHeight() const { return STAGE_HEIGHT; }

    /// Builds the display with the real panels as a device of `platform` sees them (set the fakes'
    /// support first), shows the stand-in menu and lets the menu header arrive.
    void startUi(const std::string& platform = TalvoroGame::UNKNOWN)
    {
        deviceServices = std::make_shared<DeviceServices>(platform);
        panels = std::make_shared<HelpSettingsPanels>(deviceServices, CONTACT_URL);
        ui->setPanels(panels);
        GameUI::SceneFactories factories;
        factories.menuScene = [this](const std::optional<std::string>& set, int page) {
            menusBuilt.push_back({set, page});
            menu = std::make_shared<StubMenu>();
            return menu;
        };
        ui->setSceneFactories(factories);
        ui->initialize();
        menu = std::make_shared<StubMenu>();
        sceneManager->loadNewScene(menu);
        ui->showMenuScene();
        advance(1.7);
    }

    /// The picture of that name from the "UI_Layer" atlas.
    static display::TexturePtr uiPicture(const std::string& name)
    {
        return panelAssets()->getTextureAtlas("UI_Layer")->getTexture(name);
    }

    /// Channels started since the last call, as (volume now) for one sound length; the effects
    /// are stopped so later calls see only what is new.
    std::vector<double> newClicks()
    {
        std::vector<double> volumes;
        const auto& started = device.started();
        for (std::size_t i = mSeenChannels; i < started.size(); ++i)
            volumes.push_back(started[i]->volume());
        mSeenChannels = started.size();
        return volumes;
    }

    /// The storage file as it is on disk.
    static nlohmann::json storageFile()
    {
        std::ifstream in(LocalStorage::filePath());
        return nlohmann::json::parse(in);
    }

    headless::TempDir dir;
    audio::SilentDevice device;
    fakes::FakeServices fakes;
    std::shared_ptr<SoundManager> sfx;
    std::shared_ptr<SoundManager> music;
    std::shared_ptr<ContextSaver> contextSaver;
    std::shared_ptr<SceneManager> sceneManager;
    std::shared_ptr<GameUI> ui;
    std::shared_ptr<DialogManager> dialogs;
    std::shared_ptr<DeviceServices> deviceServices;
    std::shared_ptr<HelpSettingsPanels> panels;
    std::shared_ptr<StubMenu> menu;
    std::vector<std::pair<std::optional<std::string>, int>> menusBuilt;

private:
    std::size_t mSeenChannels = 0;
};

} // namespace panelstest
