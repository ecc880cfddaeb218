#pragma once

#include "platform/audio/AudioDevice.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace audio {

class MixerChannel;
struct MixChunkHolder;

/// Sound through SDL_mixer: every sound is a chunk, so music and effects share one channel model
/// of `CHANNELS` channels. When no sound device opens it falls back to SDL's dummy driver, so
/// sound never stops the game. Needs SDL initialised; opens and closes SDL's audio itself.
///
/// SDL_mixer reports a finished channel on its audio thread; the report travels as an SDL user
/// event to the main thread, which hands it to `handleEvent` (or `poll` picks it up), and the
/// completion callback runs from `poll`. A channel stays reserved until its end has been seen on
/// the main thread, and each playback carries a generation number, so a late report never ends
/// a newer playback on the same channel.
class MixerDevice : public AudioDevice {
public:
    /// Opens the mixer (falling back to the dummy driver). Throws std::runtime_error only when
    /// even the dummy driver fails.
    MixerDevice();
    ~MixerDevice() override;
    MixerDevice(const MixerDevice&) = delete;
    MixerDevice& operator=(const MixerDevice&) = delete;

    SoundPtr decode(std::span<const std::uint8_t> bytes) override;
    void poll() override;
    bool handleEvent(const SDL_Event& event) override;
    int playingChannels() const override;

    /// The audio driver in use ("dummy" after the fallback).
    std::string driverName() const;
    /// Output frequency in Hz.
    int frequency() const { return mFrequency; }
    /// Bytes of one sample frame (all output channels).
    int frameBytes() const { return mFrameBytes; }

    /// Used by the sounds: starts part of a chunk on a free channel, or null when none is free.
    SoundChannelPtr start(const std::shared_ptr<MixChunkHolder>& source, double lengthMs, double startMs, int loops,
                          double volume, double pan);
    /// Used by the channels: a playback was stopped; its channel is free again.
    void release(int channel, std::uint32_t generation);

    /// Start of the message when not even the dummy driver opens.
    static constexpr const char* OPEN_FAILED = "Cannot open sound, not even SDL's dummy driver: ";

private:
    static void channelFinished(int channel);
    void finished(int channel, std::uint32_t generation);

    int mFrequency = 44100;
    int mFrameBytes = 4;
    std::vector<std::shared_ptr<MixerChannel>> mChannels;
    std::vector<std::shared_ptr<MixerChannel>> mCompleted;
};

} // namespace audio
