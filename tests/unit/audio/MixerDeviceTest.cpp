#include "platform/audio/MixerDevice.h"

#include <SDL.h>

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

using audio::MixerDevice;
using audio::SoundChannelPtr;

namespace {

// A 16-bit stereo PCM WAV file of `ms` milliseconds of a quiet tone at `rate` Hz.
std::vector<std::uint8_t> makeWav(int ms, int rate = 44100)
{
    const std::uint32_t frames = static_cast<std::uint32_t>(rate) * static_cast<std::uint32_t>(ms) / 1000;
    const std::uint32_t dataBytes = frames * 4;
    std::vector<std::uint8_t> out;
    out.reserve(44 + dataBytes);
    auto u32 = [&](std::uint32_t v) {
        for (int i = 0; i < 4; ++i)
            out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
    };
    auto u16 = [&](std::uint16_t v) {
        out.push_back(static_cast<std::uint8_t>(v));
        out.push_back(static_cast<std::uint8_t>(v >> 8));
    };
    auto tag = [&](const char* t) {
        for (int i = 0; i < 4; ++i)
            out.push_back(static_cast<std::uint8_t>(t[i]));
    };
    tag("RIFF");
    u32(36 + dataBytes);
    tag("WAVE");
    tag("fmt ");
    u32(16);
    u16(1);
    u16(2);
    u32(static_cast<std::uint32_t>(rate));
    u32(static_cast<std::uint32_t>(rate) * 4);
    u16(4);
    u16(16);
    tag("data");
    u32(dataBytes);
    for (std::uint32_t i = 0; i < frames; ++i) {
        const auto s = static_cast<std::int16_t>(1000 * std::sin(i * 0.05));
        u16(static_cast<std::uint16_t>(s));
        u16(static_cast<std::uint16_t>(s));
    }
    return out;
}

class MixerDeviceTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(SDL_Init(SDL_INIT_EVENTS), 0) << SDL_GetError(); }
    void TearDown() override { SDL_Quit(); }

    // Polls the device like the frame loop does until `done` or `ms` pass.
    static bool pollUntil(MixerDevice& device, const std::function<bool()>& done, Uint64 ms = 2000)
    {
        const Uint64 end = SDL_GetTicks64() + ms;
        while (!done() && SDL_GetTicks64() < end) {
            SDL_PumpEvents();
            SDL_Event event;
            while (SDL_PollEvent(&event))
                device.handleEvent(event);
            device.poll();
            SDL_Delay(5);
        }
        return done();
    }
};

} // namespace

TEST_F(MixerDeviceTest, NoSoundCardFallsBackToTheDummyDriver)
{
    SDL_SetHint(SDL_HINT_AUDIODRIVER, "no-such-driver");
    MixerDevice device;
    EXPECT_EQ(device.driverName(), "dummy");
    SDL_SetHint(SDL_HINT_AUDIODRIVER, nullptr);
}

TEST_F(MixerDeviceTest, DecodesWavWithItsLength)
{
    MixerDevice device;
    const auto bytes = makeWav(250);
    const auto sound = device.decode(bytes);
    EXPECT_NEAR(sound->lengthMs(), 250, 1);
}

TEST_F(MixerDeviceTest, BytesThatAreNoSoundAreRefused)
{
    MixerDevice device;
    const std::vector<std::uint8_t> junk(64, 7);
    for (const auto& bytes : {junk, std::vector<std::uint8_t>{}}) {
        try {
            device.decode(bytes);
            ADD_FAILURE() << "decoded junk";
        } catch (const std::runtime_error& e) {
            EXPECT_EQ(std::string(e.what()).rfind(audio::AudioDevice::DECODE_FAILED, 0), 0u) << e.what();
        }
    }
}

TEST_F(MixerDeviceTest, ASoundThatEndsCompletesOnceOnThePollingThread)
{
    MixerDevice device;
    const auto sound = device.decode(makeWav(60));
    const SDL_threadID mainThread = SDL_ThreadID();
    int completions = 0;
    bool onMainThread = false;
    const SoundChannelPtr channel = sound->play(0, 1, 0.5, -0.5);
    ASSERT_NE(channel, nullptr);
    channel->onComplete([&] {
        ++completions;
        onMainThread = SDL_ThreadID() == mainThread;
    });
    EXPECT_TRUE(channel->isPlaying());
    EXPECT_DOUBLE_EQ(channel->volume(), 0.5);
    EXPECT_DOUBLE_EQ(channel->pan(), -0.5);
    ASSERT_TRUE(pollUntil(device, [&] { return completions > 0; })) << "played once and looped once";
    pollUntil(device, [] { return false; }, 300); // and nothing more arrives
    EXPECT_EQ(completions, 1);
    EXPECT_TRUE(onMainThread);
    EXPECT_FALSE(channel->isPlaying());
    EXPECT_NEAR(channel->position(), sound->lengthMs(), 1e-9);
    EXPECT_EQ(device.playingChannels(), 0);
}

TEST_F(MixerDeviceTest, StoppedChannelsNeverComplete)
{
    MixerDevice device;
    const auto sound = device.decode(makeWav(40));
    int completions = 0;
    const auto channel = sound->play();
    channel->onComplete([&] { ++completions; });
    channel->stop();
    // A new play may take the freed channel at once; the old report must not end it.
    const auto next = sound->play(0, 0);
    int nextCompletions = 0;
    next->onComplete([&] { ++nextCompletions; });
    ASSERT_TRUE(pollUntil(device, [&] { return nextCompletions > 0; }));
    EXPECT_EQ(completions, 0);
    EXPECT_EQ(nextCompletions, 1);
}

TEST_F(MixerDeviceTest, PositionStartsWhereAskedAndHoldsWhilePaused)
{
    MixerDevice device;
    const auto sound = device.decode(makeWav(3000));
    const auto channel = sound->play(1000, 0, 1, 0);
    ASSERT_NE(channel, nullptr);
    EXPECT_GE(channel->position(), 1000);
    SDL_Delay(50);
    channel->pause();
    EXPECT_TRUE(channel->isPaused());
    const double held = channel->position();
    EXPECT_GT(held, 1030);
    SDL_Delay(60);
    EXPECT_DOUBLE_EQ(channel->position(), held);
    channel->resume();
    SDL_Delay(30);
    EXPECT_GT(channel->position(), held);
    EXPECT_LT(channel->position(), held + 500);
    channel->stop();
}

TEST_F(MixerDeviceTest, ThirtyTwoChannelsThenNoneIsFree)
{
    MixerDevice device;
    const auto sound = device.decode(makeWav(2000));
    std::vector<SoundChannelPtr> playing;
    for (int i = 0; i < audio::AudioDevice::CHANNELS; ++i) {
        playing.push_back(sound->play());
        ASSERT_NE(playing.back(), nullptr) << i;
    }
    EXPECT_EQ(device.playingChannels(), 32);
    EXPECT_EQ(sound->play(), nullptr);
    playing[3]->stop();
    EXPECT_NE(sound->play(), nullptr) << "a stopped channel is free again";
}

TEST_F(MixerDeviceTest, VolumeAndPanAreHeldWithinTheirRanges)
{
    MixerDevice device;
    const auto channel = device.decode(makeWav(500))->play(0, 0, 3, -4);
    EXPECT_DOUBLE_EQ(channel->volume(), 1);
    EXPECT_DOUBLE_EQ(channel->pan(), -1);
    channel->setVolume(-1);
    channel->setPan(0.25);
    EXPECT_DOUBLE_EQ(channel->volume(), 0);
    EXPECT_DOUBLE_EQ(channel->pan(), 0.25);
}
