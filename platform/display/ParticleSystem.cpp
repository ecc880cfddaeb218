/*
 * Reads an emitter's settings from XML, then simulates and draws its particles. The clock drives
 * advanceTime, which moves the living particles, drops the expired ones, emits new ones and
 * finally dispatches the completion event. Its control is mEmitTime: negative means emitting
 * without end, positive is the number of seconds left, and 0 means off. Drawing changes no state;
 * it derives size, colour and opacity from each particle's age.
 */
#include "platform/display/ParticleSystem.h"

#include "platform/display/Renderer.h"
#include "platform/display/XmlDescriptor.h"

#include <pugixml.hpp>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <numbers>
#include <stdexcept>

namespace display {
namespace {

std::uint32_t mixColor(std::uint32_t from, std::uint32_t to, float t)
{
    std::uint32_t result = 0;
    for (int shift : {16, 8, 0}) {
        const float a = static_cast<float>((from >> shift) & 0xFF);
        const float b = static_cast<float>((to >> shift) & 0xFF);
        // The cast drops the fraction: halfway from 255 to 0 is 127.5, stored as 127.
        result |= static_cast<std::uint32_t>(std::clamp(a + (b - a) * t, 0.0f, 255.0f)) << shift;
    }
    return result;
}

// The attribute `name` of `node` when present (from `min` to `max`), else `fallback`.
float describedNumber(const pugi::xml_node& node, const char* name, float fallback, float min, float max)
{
    return node.attribute(name) ? descriptorNumber(node, name, min, max, BAD_PARTICLE_DESCRIPTOR) : fallback;
}

std::uint32_t describedColor(const pugi::xml_node& node, const char* name, std::uint32_t fallback)
{
    const pugi::xml_attribute attribute = node.attribute(name);
    if (!attribute)
        return fallback;
    const char* text = attribute.value();
    // Length and characters are checked first because strtoul alone would accept a sign, leading
    // blanks or a 0x prefix, and would stop quietly at the first bad character.
    if (std::strlen(text) != 6 || std::strspn(text, "0123456789abcdefABCDEF") != 6)
        throw std::invalid_argument(BAD_PARTICLE_DESCRIPTOR + "<" + node.name() + "> " + name +
                                    " is not a colour of six hex digits");
    return static_cast<std::uint32_t>(std::strtoul(text, nullptr, 16));
}

// Bounds far beyond any effect drawn, well inside what the arithmetic on them handles.
constexpr float MAX_PARTICLES = 10000;
constexpr float MAX_SECONDS = 3600;
constexpr float MAX_SPEED = 100000;
constexpr float MAX_DEGREES = 3600;
constexpr float MAX_SCALE = 1000;

} // namespace

ParticleConfig parseParticleConfig(const pugi::xml_node& descriptor, float textureSize)
{
    const pugi::xml_node root = descriptorRoot(descriptor);
    if (std::strcmp(root.name(), "particleEffect") != 0)
        throw std::invalid_argument(BAD_PARTICLE_DESCRIPTOR + "the root is <" + root.name() +
                                    ">, not <particleEffect>");
    // Gravity, source variance, start size variance and additive blending are not read from the
    // description, so they keep their defaults.
    ParticleConfig config;
    config.maxParticles = static_cast<int>(
        describedNumber(root, "maxParticles", static_cast<float>(config.maxParticles), 0, MAX_PARTICLES));
    config.emissionRate = describedNumber(root, "emissionRate", 0, 0, MAX_PARTICLES);
    if (const pugi::xml_node life = root.child("lifespan")) {
        config.lifespan = describedNumber(life, "value", static_cast<float>(config.lifespan), 0, MAX_SECONDS);
        config.lifespanVariance =
            describedNumber(life, "variance", static_cast<float>(config.lifespanVariance), 0, MAX_SECONDS);
    }
    if (const pugi::xml_node speed = root.child("speed")) {
        config.speed = describedNumber(speed, "value", config.speed, -MAX_SPEED, MAX_SPEED);
        config.speedVariance = describedNumber(speed, "variance", config.speedVariance, 0, MAX_SPEED);
    }
    if (const pugi::xml_node angle = root.child("angle")) {
        constexpr float radians = std::numbers::pi_v<float> / 180;
        // The default is held in radians, so it is turned into degrees first; attribute and
        // fallback then share the conversion back. An attribute of 90 becomes about 1.571.
        config.angle = describedNumber(angle, "value", config.angle / radians, -MAX_DEGREES, MAX_DEGREES) * radians;
        config.angleVariance =
            describedNumber(angle, "variance", config.angleVariance / radians, 0, MAX_DEGREES) * radians;
    }
    if (const pugi::xml_node scale = root.child("scale")) {
        // A texture size that is negative, infinite or not a number counts as 0. With a size of
        // 32, a start scale of 0.5 gives 16 units.
        const float size = std::isfinite(textureSize) ? std::max(0.0f, textureSize) : 0.0f;
        // The attribute is tested here, not left to the fallback, because the default is already
        // in stage units and must not be multiplied by the texture size.
        if (scale.attribute("start"))
            config.startSize = describedNumber(scale, "start", 0, 0, MAX_SCALE) * size;
        if (scale.attribute("end"))
            config.endSize = describedNumber(scale, "end", 0, 0, MAX_SCALE) * size;
    }
    if (const pugi::xml_node color = root.child("color")) {
        config.startColor = describedColor(color, "start", config.startColor);
        config.startAlpha = describedNumber(color, "startAlpha", config.startAlpha, 0, 1);
        config.endColor = describedColor(color, "end", config.endColor);
        config.endAlpha = describedNumber(color, "endAlpha", config.endAlpha, 0, 1);
    }
    return config;
}

ParticleSystem::ParticleSystem(ParticleConfig config, TexturePtr texture)
    : mConfig(config), mTexture(std::move(texture))
{
    setBlendMode(mConfig.additive ? BlendMode::Add : BlendMode::Normal);
}

void ParticleSystem::start(double duration)
{
    // Every negative duration becomes -1, which is never counted down. A duration of 0 emits
    // nothing, and with no particles alive the next step reports completion.
    mEmitTime = duration < 0 ? -1 : duration;
    // Arms the completion event again. The flag starts out true, so an emitter that was never
    // started stays silent.
    mCompleteSent = false;
}

void ParticleSystem::stop(bool clearParticles)
{
    // Completion is not sent from here, even when the particles are cleared; the next advanceTime
    // with no particles left sends it.
    mEmitTime = 0;
    mEmitAccumulator = 0;
    if (clearParticles && !mParticles.empty()) {
        mParticles.clear();
        ChangeMark::raise();
    }
}

float ParticleSystem::vary(float value, float variance)
{
    std::uniform_real_distribution<float> spread(-1.0f, 1.0f);
    // Spreads evenly around the value: 100 with a variance of 30 gives 70 to 130.
    return value + variance * spread(mRandom);
}

void ParticleSystem::advanceTime(double seconds)
{
    if (isDisposed() || seconds <= 0)
        return;
    // Tested before the particles move or expire, so the step in which the last one disappears
    // still marks a change.
    if (!mParticles.empty() || mEmitTime != 0)
        ChangeMark::raise();
    for (Particle& p : mParticles) {
        p.age += seconds;
        // Velocity changes before position, so the new velocity applies to the whole step.
        p.vx += mConfig.gravityX * static_cast<float>(seconds);
        p.vy += mConfig.gravityY * static_cast<float>(seconds);
        p.x += p.vx * static_cast<float>(seconds);
        p.y += p.vy * static_cast<float>(seconds);
    }
    // Expired particles go before emission, which frees their places under maxParticles within the
    // same step.
    std::erase_if(mParticles, [](const Particle& p) { return p.age >= p.life; });

    if (mEmitTime != 0) {
        // Emits at the described rate, or at the one that keeps `maxParticles` alive over a mean life.
        const double rate = mConfig.emissionRate > 0 ? mConfig.emissionRate
                            : mConfig.lifespan > 0   ? mConfig.maxParticles / mConfig.lifespan
                                                     : 0;
        // Only the emission time left counts: with 0.1 s left, a step of 0.25 s emits for 0.1 s.
        const double emitFor = mEmitTime < 0 ? seconds : std::min(seconds, mEmitTime);
        // Fractions carry over between steps. The defaults give 50 / 0.5 = 100 particles a second,
        // so a step of 0.016 s adds 1.6: one is emitted and 0.6 waits.
        mEmitAccumulator += emitFor * rate;
        while (mEmitAccumulator >= 1 && static_cast<int>(mParticles.size()) < mConfig.maxParticles) {
            mEmitAccumulator -= 1;
            const float angle = vary(mConfig.angle, mConfig.angleVariance);
            const float speed = vary(mConfig.speed, mConfig.speedVariance);
            // The life is kept at 0.01 s or more, since the variance could bring it to zero or
            // below and render divides by it. A new particle has age 0 and first moves in the next
            // step.
            Particle p{vary(0, mConfig.sourceVarianceX),
                       vary(0, mConfig.sourceVarianceY),
                       std::cos(angle) * speed,
                       std::sin(angle) * speed,
                       0,
                       std::max(0.01, static_cast<double>(vary(static_cast<float>(mConfig.lifespan),
                                                               static_cast<float>(mConfig.lifespanVariance)))),
                       std::max(0.0f, vary(mConfig.startSize, mConfig.startSizeVariance))};
            mParticles.push_back(p);
        }
        // A whole particle left over means the limit was reached. The backlog is dropped, or a
        // burst would follow once places became free.
        if (mEmitAccumulator >= 1)
            mEmitAccumulator = 0;
        if (mEmitTime > 0)
            mEmitTime = std::max(0.0, mEmitTime - seconds);
    }
    if (mEmitTime == 0 && mParticles.empty() && !mCompleteSent) {
        // Set before dispatching because a listener may call start, which clears the flag; setting
        // it afterwards would swallow the next completion.
        mCompleteSent = true;
        dispatchEventWith(Event::COMPLETE);
    }
}

Rectangle ParticleSystem::getBounds(const DisplayObject* targetSpace) const
{
    // Particles do not count towards the bounds: the result is an empty rectangle at the emitter's
    // origin, seen from the target space.
    const Point origin = getTransformationMatrix(targetSpace).transform({0, 0});
    return {origin.x, origin.y, 0, 0};
}

void ParticleSystem::render(Renderer& renderer, const Matrix& transform, float alpha)
{
    if (!mTexture)
        return;
    for (const Particle& p : mParticles) {
        // Particles that reached their life were erased in advanceTime, so this runs from 0 to
        // just under 1.
        const float t = static_cast<float>(p.age / p.life);
        // Each particle shrinks or grows from its own varied start size to the shared end size:
        // from 16 to 4, halfway gives 10.
        const float size = p.startSize + (mConfig.endSize - p.startSize) * t;
        const float half = size / 2;
        const std::uint32_t color = mixColor(mConfig.startColor, mConfig.endColor, t);
        const float a = mConfig.startAlpha + (mConfig.endAlpha - mConfig.startAlpha) * t;
        const std::array<Vertex, 4> corners{
            Vertex{p.x - half, p.y - half, 0, 0, color, a}, Vertex{p.x + half, p.y - half, 1, 0, color, a},
            Vertex{p.x - half, p.y + half, 0, 1, color, a}, Vertex{p.x + half, p.y + half, 1, 1, color, a}};
        renderer.addQuad(corners, transform, alpha, mTexture, TextureSmoothing::Bilinear);
    }
}

void ParticleSystem::dispose()
{
    // Clears the particles and the emission time without dispatching completion.
    mParticles.clear();
    mEmitTime = 0;
    mTexture.reset();
    DisplayObject::dispose();
}

} // namespace display
