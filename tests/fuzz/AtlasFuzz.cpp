// A texture atlas descriptor over a 512 x 256 picture: it loads or is refused with
// std::invalid_argument, and every region it loads lies inside the picture.
#include "platform/display/PixelImage.h"
#include "platform/display/Texture.h"
#include "platform/display/TextureAtlas.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // A fresh picture for every input: an atlas reserves its regions on the picture it slices.
    const display::TexturePtr picture = display::Texture::fromPixels(display::PixelImage(512, 256), 2);
    try {
        const display::TextureAtlas atlas(picture, std::string_view(reinterpret_cast<const char*>(data), size));
        for (const display::TexturePtr& region : atlas.getTextures("")) {
            float u0 = 0, v0 = 0, u1 = 0, v1 = 0;
            region->toRootUv(0, 0, u0, v0);
            region->toRootUv(1, 1, u1, v1);
            for (const float uv : {u0, v0, u1, v1})
                if (!(uv >= 0 && uv <= 1))
                    __builtin_trap();
            if (!std::isfinite(region->width()) || !std::isfinite(region->height()))
                __builtin_trap();
        }
    } catch (const std::invalid_argument&) {
    }
    return 0;
}
