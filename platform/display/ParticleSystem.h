#pragma once

#include "platform/animation/Animatable.h"
#include "platform/display/DisplayObject.h"
#include "platform/display/Texture.h"

#include <cstdint>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace pugi {
class xml_node;
}

namespace display {

/// How a particle emitter emits: every particle starts at the emitter (± variance), flies at a
/// speed in a direction, is pulled by gravity, and fades and shrinks from its start to its end
/// look over its life.
struct ParticleConfig {
    int maxParticles = 50;
    /// Particles emitted a second; 0: the rate that keeps `maxParticles` alive over a mean life.
    double emissionRate = 0;
    /// Seconds a particle lives (± variance).
    double lifespan = 0.5;
    double lifespanVariance = 0.2;
    /// Radians of the mean direction (0: right), ± variance.
    float angle = 0;
    float angleVariance = 3.14159265f;
    /// Units a second.
    float speed = 100;
    float speedVariance = 30;
    float sourceVarianceX = 0;
    float sourceVarianceY = 0;
    float gravityX = 0;
    float gravityY = 0;
    /// Size in stage units at the start and at the end of a life.
    float startSize = 16;
    float startSizeVariance = 4;
    float endSize = 4;
    std::uint32_t startColor = 0xFFFFFF;
    float startAlpha = 1;
    std::uint32_t endColor = 0xFFFFFF;
    float endAlpha = 0;
    /// Additive blending (glowing sparks) or normal.
    bool additive = true;
};

/// Thrown (prefix) when a particle description is not one.
inline const std::string BAD_PARTICLE_DESCRIPTOR = "Invalid particle description: ";

/// An emitter's configuration from a particle description:
/// `<particleEffect maxParticles="" emissionRate="">` with the children `<lifespan value=""
/// variance=""/>` (seconds), `<speed value="" variance=""/>` (units a second), `<angle value=""
/// variance=""/>` (degrees), `<scale start="" end=""/>` (times `textureSize`, the particle
/// picture's width) and `<color start="RRGGBB" startAlpha="" end="RRGGBB" endAlpha=""/>`. What it
/// leaves out keeps the defaults of `ParticleConfig`. Throws std::invalid_argument
/// (BAD_PARTICLE_DESCRIPTOR + what is wrong) for another root, a number out of its range or a
/// colour that is not six hex digits.
ParticleConfig parseParticleConfig(const pugi::xml_node& descriptor, float textureSize);

/// A particle emitter: a display object that is also animatable, so it runs on the clock it is
/// added to (the level screen's particle layer has its own). `start(duration)` emits for that
/// long; once the last particle has died it dispatches "complete".
class ParticleSystem : public DisplayObject, public animation::Animatable {
public:
    /// An emitter of `texture` particles.
    ParticleSystem(ParticleConfig config, TexturePtr texture);

    /// Emits for `duration` seconds (a negative duration: until `stop`).
    void start(double duration = -1);
    /// Stops emitting; `clearParticles` also removes the living particles at once.
    void stop(bool clearParticles = false);
    /// Whether it is emitting.
    bool isEmitting() const { return mEmitTime != 0; }
    /// Number of living particles.
    int numParticles() const { return static_cast<int>(mParticles.size()); }
    /// The configuration.
    const ParticleConfig& config() const { return mConfig; }
    /// Seeds the random numbers (tests).
    void seed(std::uint32_t value) { mRandom.seed(value); }

    void advanceTime(double seconds) override;
    Rectangle getBounds(const DisplayObject* targetSpace) const override;
    DisplayObject* hitTest(Point) override { return nullptr; }
    void render(Renderer& renderer, const Matrix& transform, float alpha) override;
    void dispose() override;

private:
    struct Particle {
        float x, y, vx, vy;
        double age, life;
        float startSize;
    };
    float vary(float value, float variance);

    ParticleConfig mConfig;
    TexturePtr mTexture;
    std::vector<Particle> mParticles;
    double mEmitTime = 0;
    double mEmitAccumulator = 0;
    bool mCompleteSent = true;
    std::mt19937 mRandom{12345};
};

/// Shared handle of a particle emitter.
using ParticleSystemPtr = std::shared_ptr<ParticleSystem>;

} // namespace display
