// Every sound and music track decodes through SDL_mixer, is as long as its role wants, is
// normalised, and the loops join end to start without a click.

#include "PackFiles.h"

#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

using namespace packtest;

namespace {

constexpr int RATE = 44100;

class SoundPack : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // No sound card needed; SDL_AUDIODRIVER, when set, still wins over this default.
        SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_DEFAULT);
        ASSERT_EQ(SDL_Init(SDL_INIT_AUDIO), 0) << SDL_GetError();
        Mix_Init(MIX_INIT_OGG);
        ASSERT_EQ(Mix_OpenAudio(RATE, AUDIO_F32SYS, 1, 1024), 0) << Mix_GetError();
    }
    static void TearDownTestSuite()
    {
        Mix_CloseAudio();
        Mix_Quit();
        SDL_Quit();
    }

    // The decoded samples in the device format (mono float at 44.1 kHz).
    static std::vector<float> decode(const std::string& name)
    {
        std::vector<unsigned char> bytes = readBytes(bakedPath(name + ".ogg"));
        EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 4), "OggS") << name;
        Mix_Chunk* chunk = Mix_LoadWAV_RW(SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size())), 1);
        if (!chunk) {
            ADD_FAILURE() << name << ": " << Mix_GetError();
            return {};
        }
        const auto* data = reinterpret_cast<const float*>(chunk->abuf);
        std::vector<float> samples(data, data + chunk->alen / sizeof(float));
        Mix_FreeChunk(chunk);
        return samples;
    }
};

struct SoundCase {
    const char* name;
    double minSeconds, maxSeconds;
    bool loop;
};

const SoundCase SOUNDS[] = {
    {"SFX_MenuSelect", 0.06, 0.12, false},
    {"SFX_Hint", 0.3, 0.5, false},
    {"SFX_Transition_MoveLeft", 0.5, 0.8, false},
    {"SFX_Transition_MoveRight", 0.5, 0.8, false},
    {"SFX_Victory", 1.2, 2.0, false},
    {"SFX_Incorrect", 0.4, 0.7, false},
    {"SFX_Placement", 0.12, 0.25, false},
    {"SFX_PopOut", 0.15, 0.25, false},
    {"SFX_Pickup", 0.1, 0.2, false},
    {"SFX_Drop", 0.15, 0.25, false},
    {"SFX_Shake", 0.5, 0.8, false},
    // The level music plays for a whole level, so its loops are at least a minute long.
    {"Music_Set1", 60, 90, true},
    {"Music_Set2", 60, 90, true},
    {"Menu_Music", 30, 90, true},
};

} // namespace

TEST_F(SoundPack, EverySoundDecodesWithItsLengthAndPeak)
{
    for (const auto& s : SOUNDS) {
        std::vector<float> samples = decode(s.name);
        double seconds = double(samples.size()) / RATE;
        EXPECT_GE(seconds, s.minSeconds) << s.name;
        EXPECT_LE(seconds, s.maxSeconds) << s.name;
        float peak = 0;
        for (float v : samples)
            peak = std::max(peak, std::abs(v));
        // About -1 dBFS (0.89); lossy coding moves the peak a little either way, so within a dB.
        EXPECT_GE(peak, 0.79f) << s.name;
        EXPECT_LE(peak, 1.0f) << s.name;
    }
}

TEST_F(SoundPack, EffectsStartAndEndSilently)
{
    for (const auto& s : SOUNDS) {
        if (s.loop)
            continue;
        std::vector<float> samples = decode(s.name);
        ASSERT_GT(samples.size(), 100u);
        EXPECT_LT(std::abs(samples.front()), 0.05f) << s.name;
        EXPECT_LT(std::abs(samples.back()), 0.05f) << s.name;
    }
}

// A loop restarts from its first sample after its last. The jump across that seam must look like
// any other step of the music: no larger than the steps between neighbouring samples inside it.
TEST_F(SoundPack, LoopsJoinWithoutAClick)
{
    for (const auto& s : SOUNDS) {
        if (!s.loop)
            continue;
        std::vector<float> samples = decode(s.name);
        ASSERT_GT(samples.size(), size_t(RATE));
        std::vector<float> steps;
        for (size_t i = 1; i < samples.size(); ++i)
            steps.push_back(std::abs(samples[i] - samples[i - 1]));
        std::nth_element(steps.begin(), steps.begin() + steps.size() * 999 / 1000, steps.end());
        float typicalLargeStep = steps[steps.size() * 999 / 1000];
        float seam = std::abs(samples.front() - samples.back());
        EXPECT_LE(seam, typicalLargeStep) << s.name;
        // And the music plays right up to the seam on both sides: no fade and no encoder padding
        // of silence hides a seam or leaves a gap in the loop.
        auto rms = [&](size_t from) {
            double energy = 0;
            for (size_t i = from; i < from + 1024; ++i)
                energy += samples[i] * samples[i];
            return std::sqrt(energy / 1024);
        };
        EXPECT_GT(rms(0), 0.01) << s.name << " starts silently";
        EXPECT_GT(rms(samples.size() - 1024), 0.01) << s.name << " ends silently";
    }
}
