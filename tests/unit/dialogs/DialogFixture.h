#pragma once

#include "../framework/FrameworkFixture.h"
#include "../framework/LoggingScene.h"

#include "Dialogs/DialogManager.h"
#include "EmbeddedAssets.h"
#include "Scenes/Scene.h"
#include "Scenes/SceneManager.h"
#include "TalvoroGame.h"
#include "UI/GameUI.h"
#include "UI/widgets/S_UIButton.h"
#include "Utils/ContextSaver.h"
#include "Utils/SoundManager.h"

#include "platform/assets/AssetManager.h"
#include "platform/audio/SilentChannel.h"
#include "platform/audio/SilentDevice.h"
#include "platform/display/BitmapFont.h"
#include "platform/display/TextField.h"

#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <memory>
#include <string>
#include <vector>

namespace dialogtest {

using frameworktest::Log;
using frameworktest::LoggingScene;

/// A main menu stand-in: it answers the back key with a chosen code.
class StubMenu : public Scene, public GameUI::MenuScreen {
public:
    StubMenu() : Scene(this) {}
    bool isPanelMoving() const override { return panelMoving; }
    unsigned backButtonHandler() override { return backAnswer; }

    bool panelMoving = false;
    unsigned backAnswer = BACK_ACTION_INTERNAL;

protected:
    void load(const ScenePtr&, bool) override {}
};

/// A dialog with nothing on it (the level summary's stand-in on layer 3).
class StubDialog : public Dialog {
public:
    StubDialog() : Dialog(this) {}
};

/// The asset manager holding what the dialogs draw with: the two atlases, the font and the
/// splash page with its inset, loaded once for all tests.
inline std::shared_ptr<assets::AssetManager> dialogAssets()
{
    static const std::shared_ptr<assets::AssetManager> manager = [] {
        auto loaded = std::make_shared<assets::AssetManager>();
        for (std::string_view name : {EmbeddedAssets::UI_Layer, EmbeddedAssets::UI_AtlasXML, EmbeddedAssets::Game_Layer,
                                      EmbeddedAssets::Game_AtlasXML, EmbeddedAssets::FontXml,
                                      EmbeddedAssets::Splash_Layer, EmbeddedAssets::Splash_AtlasXML})
            loaded->enqueue(*EmbeddedAssets::find(name));
        const std::vector<std::string> errors = loaded->loadQueueNow();
        EXPECT_TRUE(errors.empty()) << errors.front();
        auto font = std::make_shared<display::BitmapFont>(loaded->getTexture("Quicksand_Bold"),
                                                          loaded->getXml("FontXml")->document_element());
        display::TextField::registerBitmapFont(font, "Quicksand");
        return loaded;
    }();
    return manager;
}

/// The framework's stage and clock with the game's real pictures and font, the effects sound
/// manager on a silent device, the restoration registry, and a scene stack, heads-up display
/// and dialog manager on the stage, as the root holds them.
class DialogFixture : public FrameworkFixture {
public:
    void installServices(TalvoroGame::Services services) override
    {
        sfx = std::make_shared<SoundManager>(clock());
        sfx->addSound("menu_sound", device.makeSound(300));
        contextSaver = std::make_shared<ContextSaver>(lostContextHandling());
        sceneManager = std::make_shared<SceneManager>();
        ui = std::make_shared<GameUI>(sceneManager.get());
        manager = std::make_shared<DialogManager>(sceneManager.get(), ui.get());
        services.assets = dialogAssets();
        services.sfxManager = sfx;
        services.contextSaver = contextSaver;
        services.sceneManager = sceneManager;
        services.ui = ui;
        services.dialogManager = manager;
        services.stageHeight = stageHeight();
        services.contentScaleFactor = contentScale();
        FrameworkFixture::installServices(std::move(services));
        stage->addChild(sceneManager);
        stage->addChild(ui);
        stage->addChild(manager);
        scene = std::make_shared<LoggingScene>("scene", log);
        sceneManager->loadNewScene(scene);
    }

    void TearDown() override
    {
        manager->destroy();
        sceneManager->destroy();
        sfx->destroy();
        FrameworkFixture::TearDown();
    }

    /// The logical stage height the game is told (the stage itself stays 960 high).
    virtual int stageHeight() const { return STAGE_HEIGHT; }
    /// Screen pixels per stage unit.
    virtual float contentScale() const { return 1; }
    /// Whether textures made at run time are restored after a lost context (off on iOS).
    virtual bool lostContextHandling() const { return true; }

    /// The volumes of the effects played so far.
    std::vector<double> playedVolumes() const
    {
        std::vector<double> volumes;
        for (const auto& channel : device.started())
            volumes.push_back(channel->volume());
        return volumes;
    }

    /// The picture of that name from the "UI_Layer" atlas.
    static display::TexturePtr uiPicture(const std::string& name)
    {
        return dialogAssets()->getTextureAtlas("UI_Layer")->getTexture(name);
    }

    /// The back key as the current scene passes it on.
    unsigned backKey() { return sceneManager->currentScene()->backButtonHandler(); }

    Log log;
    audio::SilentDevice device;
    std::shared_ptr<SoundManager> sfx;
    std::shared_ptr<ContextSaver> contextSaver;
    std::shared_ptr<SceneManager> sceneManager;
    std::shared_ptr<GameUI> ui;
    std::shared_ptr<DialogManager> manager;
    std::shared_ptr<LoggingScene> scene;
};

} // namespace dialogtest
