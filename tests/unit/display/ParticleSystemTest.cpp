/*
 * Steps particle systems through time by hand to check when they emit, empty out and report
 * completion, and checks how an XML description becomes a ParticleConfig or is refused. A
 * description goes from text through parsed() to parseParticleConfig(), and a system run with the
 * resulting config confirms the emission rate by its particle count.
 */
#include "DisplayTestSupport.h"

#include "platform/animation/Juggler.h"
#include "platform/display/ParticleSystem.h"
#include "platform/display/Renderer.h"

#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <numbers>
#include <stdexcept>
#include <string>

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
    // A renderer without a target still builds its batches, here with one quad for each live
    // particle.
    renderer.render(*particles);
    EXPECT_EQ(renderer.quadCount(), particles->numParticles());
    EXPECT_EQ(renderer.batches()[0].blendMode, BlendMode::Add);
    // Two more seconds outlast the 0.3 s of emission and the last lives of about 0.5 s; the steps
    // left over show that completion is not reported twice.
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
    // Asserted first, or the zero after stop() would prove nothing.
    ASSERT_GT(particles->numParticles(), 0);
    particles->stop(true);
    EXPECT_EQ(particles->numParticles(), 0);
    EXPECT_EQ(particles->hitTest({0, 0}), nullptr);
}

pugi::xml_document parsed(const std::string& xml)
{
    pugi::xml_document doc;
    // load_string() copies the text into the document, so the result does not depend on xml
    // staying alive.
    doc.load_string(xml.c_str());
    return doc;
}

TEST(ParticleSystem, ADescriptionGivesItsNumbersAndLeavesTheRestAtTheDefaults)
{
    const auto doc = parsed(R"(<?xml version="1.0"?>
        <particleEffect texture="spark" maxParticles="24" emissionRate="80">
          <lifespan value="0.35" variance="0.1"/>
          <speed value="140" variance="60"/>
          <angle value="90" variance="180"/>
          <scale start="0.6" end="0.1"/>
          <color start="FFFFFF" startAlpha="1" end="ffe870" endAlpha="0"/>
        </particleEffect>)");
    const ParticleConfig config = parseParticleConfig(doc, 32);
    EXPECT_EQ(config.maxParticles, 24);
    EXPECT_DOUBLE_EQ(config.emissionRate, 80);
    // The tolerance leaves room for a value that passed through a float, which cannot hold 0.35
    // exactly.
    EXPECT_NEAR(config.lifespan, 0.35, 1e-6);
    EXPECT_NEAR(config.lifespanVariance, 0.1, 1e-6);
    EXPECT_FLOAT_EQ(config.speed, 140);
    EXPECT_FLOAT_EQ(config.speedVariance, 60);
    // Angles are described in degrees and kept in radians: 90 becomes π/2 and 180 becomes π.
    EXPECT_FLOAT_EQ(config.angle, std::numbers::pi_v<float> / 2);
    EXPECT_FLOAT_EQ(config.angleVariance, std::numbers::pi_v<float>);
    // Scales are multiplied by the 32 passed in: 0.6 gives a size of 19.2 and 0.1 gives 3.2.
    EXPECT_FLOAT_EQ(config.startSize, 0.6f * 32);
    EXPECT_FLOAT_EQ(config.endSize, 0.1f * 32);
    EXPECT_EQ(config.startColor, 0xFFFFFFu);
    EXPECT_EQ(config.endColor, 0xFFE870u);
    EXPECT_FLOAT_EQ(config.startAlpha, 1);
    EXPECT_FLOAT_EQ(config.endAlpha, 0);
    const ParticleConfig defaults;
    EXPECT_FLOAT_EQ(config.startSizeVariance, defaults.startSizeVariance);
    EXPECT_FLOAT_EQ(config.gravityY, defaults.gravityY);
    EXPECT_EQ(config.additive, defaults.additive);

    // the described rate, not the one that keeps the most alive over a life (24 / 0.35 a second)
    auto particles = std::make_shared<ParticleSystem>(config, displaytest::solidTexture(4, 4));
    particles->start();
    // 80 a second over 0.25 s makes 20, under the limit of 24; about 69 a second would make only
    // 17.
    particles->advanceTime(0.25);
    EXPECT_EQ(particles->numParticles(), 20);
}

TEST(ParticleSystem, ADamagedDescriptionIsRefusedWithWhatIsWrong)
{
    struct Case {
        const char* xml;
        // A piece of text the error message must contain.
        const char* names;
    };
    const Case cases[] = {
        {"<TextureAtlas/>", "<TextureAtlas>"},
        {"", "not <particleEffect>"},
        {R"(<particleEffect maxParticles="-1"/>)", "maxParticles"},
        {R"(<particleEffect emissionRate="nan"/>)", "emissionRate"},
        {R"(<particleEffect><lifespan value="1e30"/></particleEffect>)", "value"},
        {R"(<particleEffect><scale start="inf"/></particleEffect>)", "start"},
        {R"(<particleEffect><color startAlpha="2"/></particleEffect>)", "startAlpha"},
        {R"(<particleEffect><color end="FFF"/></particleEffect>)", "six hex digits"},
        {R"(<particleEffect><color start="-12345"/></particleEffect>)", "six hex digits"},
    };
    for (const Case& c : cases) {
        // Caught by hand because the message is checked as well as the type; a description that is
        // accepted is reported and the loop goes on.
        try {
            parseParticleConfig(parsed(c.xml), 32);
            ADD_FAILURE() << c.xml << " was taken";
        } catch (const std::invalid_argument& error) {
            const std::string message = error.what();
            // Searching backwards from position 0 can match only at the start, so this asks
            // whether the message begins with the prefix.
            EXPECT_EQ(message.rfind(BAD_PARTICLE_DESCRIPTOR, 0), 0u) << message;
            EXPECT_NE(message.find(c.names), std::string::npos) << message;
        }
    }
}

} // namespace
