// A particle description: it loads or is refused with std::invalid_argument; one that loads
// gives finite numbers, and an emitter made from it runs and draws a second of sparks.
#include "platform/display/ParticleSystem.h"
#include "platform/display/PixelImage.h"
#include "platform/display/Renderer.h"
#include "platform/display/Texture.h"

#include <pugixml.hpp>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <stdexcept>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // Built on the first input and shared by the later ones, so its cost is paid once per process.
    static const display::TexturePtr picture = display::Texture::fromPixels(display::PixelImage(32, 32), 1);
    pugi::xml_document doc;
    // The parse result is not checked: malformed XML leaves whatever tree pugixml had built so
    // far, perhaps an empty one, and parseParticleConfig has to load or refuse that too.
    doc.load_buffer(data, size);
    display::ParticleConfig config;
    try {
        config = display::parseParticleConfig(doc, picture->width());
    } catch (const std::invalid_argument&) {
        // Only this exception counts as a refusal; one of another type leaves the function and
        // ends the run as a crash.
        return 0;
    }
    for (const double value : {config.lifespan, config.lifespanVariance, config.emissionRate})
        if (!std::isfinite(value) || value < 0)
            __builtin_trap();
    // These need only be finite, so a negative angle or speed passes here, unlike the durations
    // and rate above.
    for (const float value : {config.angle, config.angleVariance, config.speed, config.speedVariance, config.startSize,
                              config.endSize, config.startAlpha, config.endAlpha})
        if (!std::isfinite(value))
            __builtin_trap();
    if (config.maxParticles < 0 || config.startColor > 0xFFFFFF || config.endColor > 0xFFFFFF)
        __builtin_trap();
    auto particles = std::make_shared<display::ParticleSystem>(config, picture);
    particles->start(1);
    display::Renderer renderer;
    // Thirty steps of 1/30 make one second; the particle limit is checked after each step, before
    // drawing.
    for (int frame = 0; frame < 30; ++frame) {
        particles->advanceTime(1.0 / 30);
        if (particles->numParticles() > config.maxParticles)
            __builtin_trap();
        renderer.render(*particles);
    }
    return 0;
}
