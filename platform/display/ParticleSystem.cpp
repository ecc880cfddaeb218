#include "platform/display/ParticleSystem.h"

#include "platform/display/Renderer.h"

#include <algorithm>
#include <cmath>

namespace display {
namespace {

std::uint32_t mixColor(std::uint32_t from, std::uint32_t to, float t)
{
    std::uint32_t result = 0;
    for (int shift : {16, 8, 0}) {
        const float a = static_cast<float>((from >> shift) & 0xFF);
        const float b = static_cast<float>((to >> shift) & 0xFF);
        result |= static_cast<std::uint32_t>(std::clamp(a + (b - a) * t, 0.0f, 255.0f)) << shift;
    }
    return result;
}

} // namespace

ParticleSystem::ParticleSystem(ParticleConfig config, TexturePtr texture)
    : mConfig(config), mTexture(std::move(texture))
{
    setBlendMode(mConfig.additive ? BlendMode::Add : BlendMode::Normal);
}

void ParticleSystem::start(double duration)
{
    mEmitTime = duration < 0 ? -1 : duration;
    mCompleteSent = false;
}

void ParticleSystem::stop(bool clearParticles)
{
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
    return value + variance * spread(mRandom);
}

void ParticleSystem::advanceTime(double seconds)
{
    if (isDisposed() || seconds <= 0)
        return;
    if (!mParticles.empty() || mEmitTime != 0)
        ChangeMark::raise();
    for (Particle& p : mParticles) {
        p.age += seconds;
        p.vx += mConfig.gravityX * static_cast<float>(seconds);
        p.vy += mConfig.gravityY * static_cast<float>(seconds);
        p.x += p.vx * static_cast<float>(seconds);
        p.y += p.vy * static_cast<float>(seconds);
    }
    std::erase_if(mParticles, [](const Particle& p) { return p.age >= p.life; });

    if (mEmitTime != 0) {
        // Emits at the rate that keeps `maxParticles` alive over a mean life.
        const double rate = mConfig.lifespan > 0 ? mConfig.maxParticles / mConfig.lifespan : 0;
        const double emitFor = mEmitTime < 0 ? seconds : std::min(seconds, mEmitTime);
        mEmitAccumulator += emitFor * rate;
        while (mEmitAccumulator >= 1 && static_cast<int>(mParticles.size()) < mConfig.maxParticles) {
            mEmitAccumulator -= 1;
            const float angle = vary(mConfig.angle, mConfig.angleVariance);
            const float speed = vary(mConfig.speed, mConfig.speedVariance);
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
        if (mEmitAccumulator >= 1)
            mEmitAccumulator = 0;
        if (mEmitTime > 0)
            mEmitTime = std::max(0.0, mEmitTime - seconds);
    }
    if (mEmitTime == 0 && mParticles.empty() && !mCompleteSent) {
        mCompleteSent = true;
        dispatchEventWith(Event::COMPLETE);
    }
}

Rectangle ParticleSystem::getBounds(const DisplayObject* targetSpace) const
{
    const Point origin = getTransformationMatrix(targetSpace).transform({0, 0});
    return {origin.x, origin.y, 0, 0};
}

void ParticleSystem::render(Renderer& renderer, const Matrix& transform, float alpha)
{
    if (!mTexture)
        return;
    for (const Particle& p : mParticles) {
        const float t = static_cast<float>(p.age / p.life);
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
    mParticles.clear();
    mEmitTime = 0;
    mTexture.reset();
    DisplayObject::dispose();
}

} // namespace display
