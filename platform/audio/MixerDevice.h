#pragma once

#include "platform/audio/AudioDevice.h"

#include <memory>
#include <vector>

namespace audio {

class MixerChannel;
struct MixChunkHolder;

/// Sound through SDL_mixer: every sound is a chunk, so music and effects share one channel model
/// of `CHANNELS` channels. When no sound device opens it falls back to SDL's dummy driver, so
/// sound never stops the game. Needs SDL initialised; opens and closes SDL's audio itself.
class MixerDevice : public AudioDevice {
public:
    /// Opens the mixer (falling back to the dummy driver).
    MixerDevice();
    ~MixerDevice() override;
    MixerDevice(const MixerDevice&) = delete;
    MixerDevice& operator=(const MixerDevice&) = delete;

    SoundPtr decode(std::span<const std::uint8_t> bytes) override;
    void poll() override;
    bool handleEvent(const SDL_Event& event) override;
    int playingChannels() const override;

    /// The audio driver in use ("dummy" after the fallback).
    const char* driverName() const;
    /// Output frequency in Hz.
    int frequency() const { return mFrequency; }

    /// Internal: starts a chunk on a free channel.
    std::shared_ptr<MixerChannel> start(const std::shared_ptr<MixChunkHolder>& chunk, double startMs,
                                        int loops, double volume, double pan);
    /// Internal: the channel finished (main thread).
    void finished(int channel);

private:
    static void channelFinished(int channel);

    int mFrequency = 44100;
    std::uint16_t mFormat = 0;
    int mOutputChannels = 2;
    std::vector<std::shared_ptr<MixerChannel>> mChannels;
    std::vector<int> mFinishedQueue;
};

} // namespace audio
