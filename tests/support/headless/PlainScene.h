#pragma once

// Header only, for tests that link the game itself (talvoro_game).

#include "Scenes/Scene.h"
#include "TalvoroGame.h"

#include "platform/display/Quad.h"

#include <cstdint>
#include <memory>

namespace headless {

/// A scene of one colour over the whole stage, to check what is drawn over a scene on screenshots.
class PlainScene : public Scene {
public:
    explicit PlainScene(std::uint32_t colour) : Scene(this), mColour(colour) {}

protected:
    void load(const ScenePtr&, bool) override
    {
        addChild(std::make_shared<display::Quad>(static_cast<float>(TalvoroGame::stageWidth()),
                                                 static_cast<float>(TalvoroGame::stageHeight()), mColour));
    }

private:
    std::uint32_t mColour;
};

} // namespace headless
