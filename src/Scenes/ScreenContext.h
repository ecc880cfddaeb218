#pragma once

#include "platform/display/PixelImage.h"
#include "platform/display/Texture.h"

#include <cstdint>
#include <functional>
#include <string>

/// What the screen framework (scene stack, dialogs, transitions, button, progress bar, scroll
/// container) reads of the game it runs in, and nothing more: the logical stage size, the
/// screen's pixels per stage unit, a millisecond clock, the screen density and the registry that
/// restores textures drawn at run time. The game hands its answers over once (`install`); the
/// framework never reaches the game any other way.
///
/// Without an answer: a stage of 0 x 0, the display host's scale (1 without one), a steady clock from the first call,
/// the runtime's default density and no restoration.
class ScreenContext {
public:
    ScreenContext() = delete;

    struct Sources {
        std::function<int()> stageWidth;
        std::function<int()> stageHeight;
        std::function<float()> contentScaleFactor;
        std::function<std::int64_t()> millis;
        /// Dots per inch the screen reports; 0 or less when unknown.
        std::function<int()> dpi;
        /// Registers a texture's pixels for restoration after a lost GPU context, under an id.
        std::function<void(const display::TexturePtr&, const std::string&, display::PixelImage)> keepForRestore;
        /// Clears that registration.
        std::function<void(const std::string&, const display::TexturePtr&)> forgetForRestore;
    };

    /// Hands over the game's answers (replacing earlier ones).
    static void install(Sources sources);
    /// Forgets every answer.
    static void reset();

    static int stageWidth();
    static int stageHeight();
    static float contentScaleFactor();
    static std::int64_t millis();
    static int dpi();
    static void keepForRestore(const display::TexturePtr& texture, const std::string& id, display::PixelImage pixels);
    static void forgetForRestore(const std::string& id, const display::TexturePtr& texture);

private:
    static Sources& sources();
};
