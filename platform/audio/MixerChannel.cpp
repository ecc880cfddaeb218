/*
 * Tracks one playback on a mixer channel, passing pause, volume and pan on to SDL_mixer while it
 * lasts. Position comes from SDL's tick clock less the paused time. A playback ends either through
 * `stop`, which halts the mixer and gives the channel back, or through the device, which calls
 * `ended` and later `complete`; only the second way runs the completion callback.
 */
#include "platform/audio/MixerChannel.h"

#include "platform/audio/MixerDevice.h"

#include <algorithm>
#include <cmath>

namespace audio {

namespace {

void applyPan(int channel, double pan)
{
    // Full level on the near side, the far side fades out.
    const auto left = static_cast<Uint8>(std::lround(255 * std::min(1.0, 1.0 - pan)));
    // Pan 0.5 gives left 128 and right 255.
    const auto right = static_cast<Uint8>(std::lround(255 * std::min(1.0, 1.0 + pan)));
    Mix_SetPanning(channel, left, right);
}

} // namespace

MixerChannel::MixerChannel(MixerDevice& device, int channel, std::uint32_t generation,
                           std::shared_ptr<MixChunkHolder> source, Mix_Chunk* part, double startMs, double lengthMs,
                           double volume, double pan)
    : mDevice(&device), mChannel(channel), mGeneration(generation), mSource(std::move(source)), mPart(part),
      mStartMs(startMs), mLengthMs(lengthMs), mStartedTicks(SDL_GetTicks64())
{
    setVolume(volume);
    setPan(pan);
}

// Frees the chunk header only; the samples belong to `mSource` or, for a stream, to the device.
MixerChannel::~MixerChannel() { Mix_FreeChunk(mPart); }

double MixerChannel::elapsedMs() const
{
    // During a pause the clock stands at its start; `mPausedTotal` takes the pause in only on
    // `resume`.
    const std::uint64_t now = mPaused ? mPausedTicks : SDL_GetTicks64();
    return static_cast<double>(now - mStartedTicks - mPausedTotal);
}

double MixerChannel::position() const
{
    if (!mPlaying)
        return mEndPosition;
    const double span = mLengthMs - mStartMs;
    if (span <= 0)
        return mStartMs;
    // Loops replay from the start position: starting at 2000 of 5000 ms, 7000 ms elapsed gives
    // 3000.
    return mStartMs + std::fmod(elapsedMs(), span);
}

void MixerChannel::stop()
{
    if (!mPlaying)
        return;
    // Must precede the flag changes, as `position` returns `mEndPosition` once `mPlaying` is
    // false.
    mEndPosition = position();
    mPlaying = false;
    mPaused = false;
    if (mDevice) {
        Mix_HaltChannel(mChannel);
        // Comes last, since it may drop the last reference to this object.
        mDevice->release(mChannel, mGeneration);
    }
}

void MixerChannel::pause()
{
    if (!mPlaying || mPaused)
        return;
    mPausedTicks = SDL_GetTicks64();
    mPaused = true;
    if (mDevice)
        Mix_Pause(mChannel);
}

void MixerChannel::resume()
{
    if (!mPaused)
        return;
    mPausedTotal += SDL_GetTicks64() - mPausedTicks;
    mPaused = false;
    if (mDevice && mPlaying)
        Mix_Resume(mChannel);
}

void MixerChannel::setVolume(double volume)
{
    mVolume = std::isnan(volume) ? 0.0 : std::clamp(volume, 0.0, 1.0);
    if (mDevice && mPlaying)
        Mix_Volume(mChannel, static_cast<int>(std::lround(mVolume * MIX_MAX_VOLUME)));
}

void MixerChannel::setPan(double pan)
{
    mPan = std::isnan(pan) ? 0.0 : std::clamp(pan, -1.0, 1.0);
    if (mDevice && mPlaying)
        applyPan(mChannel, mPan);
}

void MixerChannel::ended()
{
    mEndPosition = mLengthMs;
    mPlaying = false;
    mPaused = false;
}

void MixerChannel::complete()
{
    // A copy: the callback may replace or clear itself.
    const std::function<void()> callback = mOnComplete;
    if (callback)
        callback();
}

} // namespace audio
