#pragma once

#include "platform/audio/MixChunkHolder.h"
#include "platform/audio/SoundChannel.h"

#include <cstdint>
#include <memory>

namespace audio {

class MixerDevice;

/// A playback on one SDL_mixer channel. The position is kept by the clock, since the mixer
/// cannot tell it; pauses are taken out.
class MixerChannel : public SoundChannel {
public:
    /// A playback that the device has just started on `channel`.
    MixerChannel(MixerDevice& device, int channel, std::uint32_t generation, std::shared_ptr<MixChunkHolder> source,
                 Mix_Chunk* part, double startMs, double lengthMs, double volume, double pan);
    ~MixerChannel() override;

    double position() const override;
    void stop() override;
    void pause() override;
    void resume() override;
    bool isPlaying() const override { return mPlaying; }
    bool isPaused() const override { return mPaused; }
    void setVolume(double volume) override;
    double volume() const override { return mVolume; }
    void setPan(double pan) override;
    double pan() const override { return mPan; }
    void onComplete(std::function<void()> callback) override { mOnComplete = std::move(callback); }

    /// The mixer channel it plays on.
    int channel() const { return mChannel; }
    /// Which playback of that channel this is.
    std::uint32_t generation() const { return mGeneration; }
    /// The device saw the mixer end this playback (main thread).
    void ended();
    /// Runs the completion callback.
    void complete();
    /// The playback is decoded as it plays (its chunk is only silence that never ends).
    void markStreamed() { mStreamed = true; }
    bool streamed() const { return mStreamed; }
    /// The device is closing: forget the device.
    void detach() { mDevice = nullptr; }

private:
    double elapsedMs() const;

    MixerDevice* mDevice;
    int mChannel;
    std::uint32_t mGeneration;
    std::shared_ptr<MixChunkHolder> mSource;
    Mix_Chunk* mPart;
    double mStartMs;
    double mLengthMs;
    double mVolume = 1;
    double mPan = 0;
    bool mPlaying = true;
    bool mPaused = false;
    bool mStreamed = false;
    std::uint64_t mStartedTicks;
    std::uint64_t mPausedTicks = 0;
    std::uint64_t mPausedTotal = 0;
    double mEndPosition = 0;
    std::function<void()> mOnComplete;
};

} // namespace audio
