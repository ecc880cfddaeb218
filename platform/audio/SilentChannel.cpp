/*
 * Keeps time for one silent playback: advance moves the position, carries overshoot into the
 * remaining loops and reports the end once, and complete runs the callback as a separate step.
 */
#include "platform/audio/SilentChannel.h"

#include <algorithm>
#include <cmath>

namespace audio {

SilentChannel::SilentChannel(double lengthMs, double startMs, int loops, double volume, double pan)
    : mLength(std::max(0.0, lengthMs)), mStartMs(std::clamp(startMs, 0.0, mLength)), mLoops(std::max(0, loops)),
      mLoopsLeft(mLoops), mPosition(mStartMs)
{
    setVolume(volume);
    setPan(pan);
}

void SilentChannel::setVolume(double volume) { mVolume = std::isnan(volume) ? 0.0 : std::clamp(volume, 0.0, 1.0); }

void SilentChannel::setPan(double pan) { mPan = std::isnan(pan) ? 0.0 : std::clamp(pan, -1.0, 1.0); }

bool SilentChannel::advance(double ms)
{
    if (!mPlaying || mPaused)
        return false;
    mPosition += ms;
    // Every repetition plays again from the start position, as the mixer's channels do.
    while (mPosition >= mLength) {
        // With length 100, start 20 and one loop left, position 130 becomes 20 + 30 = 50. An empty
        // stretch ends at once, whatever loops remain.
        if (mLoopsLeft == 0 || mLength <= mStartMs) {
            mPosition = mLength;
            mPlaying = false;
            return true;
        }
        --mLoopsLeft;
        mPosition = mStartMs + (mPosition - mLength);
    }
    return false;
}

void SilentChannel::complete()
{
    // The callback may replace mOnComplete while it runs, so a copy is called.
    const std::function<void()> callback = mOnComplete;
    if (callback)
        callback();
}

} // namespace audio
