#pragma once

#include "platform/display/Texture.h"

#include <string>

/// The level screen's way to its pictures and sounds.
class LevelAssets {
public:
    LevelAssets() = delete;

    /// A picture of the atlas "Game_Layer", or null when the atlas or the picture is missing.
    static display::TexturePtr gameTexture(const std::string& name);
    /// Plays an effect at a volume. The level's tile sounds are registered while a level is
    /// shown; an id that is not registered (or no effects manager) plays nothing instead of
    /// failing in the middle of a touch.
    static void playEffect(const std::string& id, double volume);
};
