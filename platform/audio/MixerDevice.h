#pragma once

#include "platform/audio/AudioDevice.h"

#include "platform/audio/MixerStream.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace audio {

class MixerChannel;
struct MixChunkHolder;

/// Sound through SDL_mixer: music and effects share one channel model of `CHANNELS` channels.
/// Short sounds are decoded into chunks; OGG sounds of `STREAM_FROM_MS` or longer (the music) keep
/// only their compressed bytes and each playback decodes them as it plays, so no minute of
/// decoded samples sits in memory and loading decodes no music. When no sound device opens it falls back to SDL's dummy
/// driver, so sound never stops the game. Needs SDL initialised; opens and closes SDL's audio itself.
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
    /// Used by the streamed sounds: starts a playback decoded as it plays, or null when no channel
    /// is free.
    SoundChannelPtr startStream(const EncodedBytes& bytes, double lengthMs, double startMs, int loops, double volume,
                                double pan);
    /// Used by the channels: a playback was stopped; its channel is free again.
    void release(int channel, std::uint32_t generation);

    /// Start of the message when not even the dummy driver opens.
    static constexpr const char* OPEN_FAILED = "Cannot open sound, not even SDL's dummy driver: ";
    /// OGG sounds at least this long are streamed rather than decoded.
    static constexpr double STREAM_FROM_MS = 10000;

private:
    static void channelFinished(int channel);
    void finished(int channel, std::uint32_t generation);
    int freeChannel() const;

    SDL_AudioFormat mFormat = AUDIO_S16SYS;
    int mOutputChannels = 2;
    /// What a streamed playback's channel plays underneath the decoded samples.
    std::vector<Uint8> mSilence;

    int mFrequency = 44100;
    int mFrameBytes = 4;
    std::vector<std::shared_ptr<MixerChannel>> mChannels;
    std::vector<std::shared_ptr<MixerChannel>> mCompleted;
};

} // namespace audio
