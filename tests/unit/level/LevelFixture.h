#pragma once

// A level screen on the null renderer: the embedded pack loaded once (atlases, font), the game's
// services on a 640 x 960 stage, a silent effects manager with the tile sounds, and the shared
// animation clock and the stage's frames advanced by hand (FrameworkFixture).

#include "../framework/FrameworkFixture.h"
#include "API/Config.h"
#include "EmbeddedAssets.h"
#include "Scenes/GameScene.h"
#include "Scenes/LevelAssets.h"
#include "Scenes/LevelRandom.h"
#include "Scenes/SceneManager.h"
#include "Scenes/Transitions/SceneSlideTransition.h"
#include "Talvoro.h"
#include "TalvoroGame.h"
#include "UI/GameUI.h"
#include "Utils/ContextSaver.h"
#include "Utils/DeviceCapabilities.h"
#include "Utils/SoundManager.h"

#include "platform/assets/AssetManager.h"
#include "platform/audio/SilentDevice.h"
#include "platform/display/BitmapFont.h"
#include "platform/display/DisplayHost.h"
#include "platform/display/Stage.h"
#include "platform/display/TextField.h"

#include <box2d/b2_circle_shape.h>
#include <box2d/b2_fixture.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdint>
#include <memory>
#include <string>

namespace leveltest {

/// A scene to slide away from: the level screen is always entered with a slide.
class BlankScene : public Scene {
public:
    BlankScene() : Scene(this) {}

protected:
    void load(const ScenePtr&, bool) override {}
};

class LevelFixture : public FrameworkFixture {
protected:
    static inline const char* TILE_SOUNDS[] = {"tile_pickup", "tile_placement", "tile_remove", "tile_drop",
                                               "tile_shake"};

    static void SetUpTestSuite()
    {
        Talvoro::registerEasings();
        sDevice = std::make_unique<audio::SilentDevice>();
        sAssets = std::make_shared<assets::AssetManager>(sDevice.get());
        sAssets->enqueue(EmbeddedAssets::files());
        sAssets->loadQueueNow();
        const assets::EmbeddedFile* font = EmbeddedAssets::find(EmbeddedAssets::FontXml);
        auto bitmapFont = std::make_shared<display::BitmapFont>(
            sAssets->getTexture("Quicksand_Bold"),
            std::string_view(reinterpret_cast<const char*>(font->bytes.data()), font->bytes.size()));
        display::TextField::registerBitmapFont(bitmapFont, "Quicksand");
    }
    static void TearDownTestSuite()
    {
        display::TextField::unregisterBitmapFont("Quicksand");
        sAssets.reset();
        sDevice.reset();
    }

    void SetUp() override
    {
        LevelRandom::seed(7);
        GameScene::mShouldDraw = false;
        DeviceCapabilities::reset();
        FrameworkFixture::SetUp();
        stage->addChild(sceneManager);
    }

    /// The game's services with the level's: assets, a scene stack on the stage, an
    /// uninitialised heads-up display (its game header counts 0 high), silent tile sounds.
    void installServices(TalvoroGame::Services services) override
    {
        services.assets = sAssets;
        services.sceneManager = sceneManager = std::make_shared<SceneManager>();
        services.ui = std::make_shared<GameUI>(services.sceneManager.get());
        services.sfxManager = std::make_shared<SoundManager>();
        services.musicManager = std::make_shared<SoundManager>();
        services.contextSaver = std::make_shared<ContextSaver>(true);
        for (const char* id : TILE_SOUNDS)
            services.sfxManager->addSound(id, sDevice->makeSound(5000));
        extendServices(services);
        mServices = services;
        FrameworkFixture::installServices(std::move(services));
    }
    /// Lets a derived fixture add to the services before they are installed.
    virtual void extendServices(TalvoroGame::Services&) {}
    /// The same services on a stage of another height.
    void useStageHeight(int height)
    {
        TalvoroGame::Services services = mServices;
        services.stageHeight = height;
        TalvoroGame::setServices(std::move(services));
    }

    void TearDown() override
    {
        sceneManager->destroy();
        TalvoroGame::setUserData(nlohmann::json::object());
        DeviceCapabilities::reset();
        FrameworkFixture::TearDown();
        sceneManager.reset();
    }

    /// A level of the content tables, slid in over a blank scene until play runs.
    std::shared_ptr<GameScene> enterLevel(const std::string& setID, unsigned index)
    {
        return enter(GameScene::forLevel(setID, index));
    }
    /// A level of set "1" with these grids, slid in until play runs.
    std::shared_ptr<GameScene> enterGrid(LevelEntry grids, const std::string& setID = "1", unsigned index = 0)
    {
        return enter(makeGrid(std::move(grids), setID, index));
    }
    std::shared_ptr<GameScene> enter(std::shared_ptr<GameScene> scene)
    {
        slideIn(scene);
        advance(2.0);
        return scene;
    }
    /// Starts the slide to the level (it loads at once) and returns before any frame.
    std::shared_ptr<GameScene> slideIn(std::shared_ptr<GameScene> scene)
    {
        if (!sceneManager->currentScene())
            sceneManager->loadNewScene(std::make_shared<BlankScene>());
        sceneManager->transitionToScene(scene, true, std::make_shared<SceneSlideTransition>("x", 1.6));
        return scene;
    }
    /// A level of set "1" with these grids, not yet loaded.
    static std::shared_ptr<GameScene> makeGrid(LevelEntry grids, const std::string& setID = "1", unsigned index = 0)
    {
        const SetRecord& set = *Config::setData(setID);
        return std::make_shared<GameScene>(setID, index, std::move(grids), set.pattern, set.spawnLocations,
                                           set.spawnBoardY, set.bonusColumns, set.bonusRows);
    }

    void press(float x, float y, std::int64_t id = 1) { stage->touchProcessor().began(id, {x, y}); }
    void move(float x, float y, std::int64_t id = 1) { stage->touchProcessor().moved(id, {x, y}); }
    void lift(float x, float y, std::int64_t id = 1) { stage->touchProcessor().ended(id, {x, y}); }

    /// Whether the effect is playing and at what volume (-1: not playing).
    static double effectVolume(const std::string& id)
    {
        SoundManager* sfx = TalvoroGame::sfxManager();
        return sfx->soundIsPlaying(id) ? sfx->getSoundVolume(id) : -1;
    }
    static void stopEffects()
    {
        for (const char* id : TILE_SOUNDS)
            TalvoroGame::sfxManager()->stopSound(id);
    }

    /// A circle of half a metre at (x, y) moving at `vx` along x, with the default collision filter
    /// (so that it meets any other) and `record` as its fixture's user data.
    static b2Body* ball(b2World& world, float x, float y, float vx, FixtureRecord* record, float density = 1)
    {
        b2BodyDef def;
        def.type = b2_dynamicBody;
        def.position.Set(x, y);
        def.linearVelocity.Set(vx, 0);
        b2Body* body = world.CreateBody(&def);
        b2CircleShape shape;
        shape.m_radius = 0.5f;
        b2FixtureDef fixture;
        fixture.shape = &shape;
        fixture.density = density;
        fixture.userData.pointer = reinterpret_cast<std::uintptr_t>(record);
        body->CreateFixture(&fixture);
        return body;
    }

    static display::Point centreOf(const TileSlot& slot)
    {
        return {slot.globalX() + slot.width() / 2, slot.globalY() + slot.height() / 2};
    }

    static inline std::unique_ptr<audio::SilentDevice> sDevice;
    static inline std::shared_ptr<assets::AssetManager> sAssets;
    std::shared_ptr<SceneManager> sceneManager;

private:
    TalvoroGame::Services mServices;
};

} // namespace leveltest
