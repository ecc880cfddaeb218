#pragma once

#include "platform/audio/SoundChannel.h"

namespace audio {

/// The channel of `SilentDevice`: plays nothing, moves on only when the device is advanced.
class SilentChannel : public SoundChannel {
public:
    /// A playback of a sound of `lengthMs` from `startMs` with `loops` repetitions.
    SilentChannel(double lengthMs, double startMs, int loops, double volume, double pan);

    double position() const override { return mPosition; }
    void stop() override { mPlaying = false; }
    void pause() override { mPaused = mPlaying; }
    void resume() override { mPaused = false; }
    bool isPlaying() const override { return mPlaying; }
    bool isPaused() const override { return mPaused; }
    void setVolume(double volume) override;
    double volume() const override { return mVolume; }
    void setPan(double pan) override;
    double pan() const override { return mPan; }
    void onComplete(std::function<void()> callback) override { mOnComplete = std::move(callback); }

    /// Where the playback began, in milliseconds.
    double startMs() const { return mStartMs; }
    /// The loop count it was started with.
    int loops() const { return mLoops; }
    /// Moves the playback on; true when it reached its end now.
    bool advance(double ms);
    /// Runs the completion callback (the device calls it from `poll`).
    void complete();

private:
    double mLength;
    double mStartMs;
    int mLoops;
    int mLoopsLeft;
    double mVolume = 1;
    double mPan = 0;
    double mPosition;
    bool mPlaying = true;
    bool mPaused = false;
    std::function<void()> mOnComplete;
};

} // namespace audio
