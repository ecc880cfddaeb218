#include "DisplayTestSupport.h"

#include "platform/animation/Juggler.h"
#include "platform/display/ParticleSystem.h"
#include "platform/display/Renderer.h"

#include <gtest/gtest.h>

using namespace display;

namespace {

TEST(ParticleSystem, EmitsOnItsOwnClockThenCompletesWhenTheLastParticleDies)
{
    ParticleConfig config;
    config.maxParticles = 20;
    config.lifespan = 0.5;
    config.lifespanVariance = 0.1;
    auto particles = std::make_shared<ParticleSystem>(config, displaytest::solidTexture(4, 4));
    animation::Juggler clock;
    clock.add(particles);
    int completions = 0;
    particles->addEventListener(Event::COMPLETE, [&](Event&) { ++completions; });
    particles->start(0.3);
    clock.advanceTime(0.1);
    EXPECT_GT(particles->numParticles(), 0);
    Renderer renderer;
    renderer.render(*particles);
    EXPECT_EQ(renderer.quadCount(), particles->numParticles());
    EXPECT_EQ(renderer.batches()[0].blendMode, BlendMode::Add);
    for (int i = 0; i < 20; ++i)
        clock.advanceTime(0.1);
    EXPECT_FALSE(particles->isEmitting());
    EXPECT_EQ(particles->numParticles(), 0);
    EXPECT_EQ(completions, 1);
}

TEST(ParticleSystem, StopWithClearRemovesTheParticlesAtOnce)
{
    auto particles = std::make_shared<ParticleSystem>(ParticleConfig{}, displaytest::solidTexture(4, 4));
    particles->start();
    particles->advanceTime(0.2);
    ASSERT_GT(particles->numParticles(), 0);
    particles->stop(true);
    EXPECT_EQ(particles->numParticles(), 0);
    EXPECT_EQ(particles->hitTest({0, 0}), nullptr);
}

} // namespace
