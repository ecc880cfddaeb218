// A bitmap font descriptor over a 512 x 512 picture: it loads or is refused with
// std::invalid_argument; a font that loads lays out a text in a box, shrinking it to fit.
#include "platform/display/BitmapFont.h"
#include "platform/display/PixelImage.h"
#include "platform/display/TextField.h"
#include "platform/display/Texture.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const display::TexturePtr picture = display::Texture::fromPixels(display::PixelImage(512, 512), 2);
    std::shared_ptr<display::BitmapFont> font;
    try {
        font =
            std::make_shared<display::BitmapFont>(picture, std::string_view(reinterpret_cast<const char*>(data), size));
    } catch (const std::invalid_argument&) {
        return 0;
    }
    display::TextField::registerBitmapFont(font, "Fuzzed");
    for (const bool shrink : {false, true}) {
        display::TextField field(300, 90, "You Unlocked A New Page!\nAV Wa 12:34", "Fuzzed", 44);
        field.setAutoScale(shrink);
        for (const auto& glyph : field.layout())
            if (!std::isfinite(glyph.x) || !std::isfinite(glyph.y) || !std::isfinite(glyph.scale))
                __builtin_trap();
    }
    display::TextField::unregisterBitmapFont("Fuzzed");
    return 0;
}
