/*
 * Starts a decoded sound on its device; the result is null when no channel is free.
 */
#include "platform/audio/MixerSound.h"

#include "platform/audio/MixerDevice.h"

namespace audio {

SoundChannelPtr MixerSound::play(double startMs, int loops, double volume, double pan)
{
    return mDevice.start(mSamples, mLengthMs, startMs, loops, volume, pan);
}

} // namespace audio
