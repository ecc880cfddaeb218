#pragma once

#include "platform/audio/Sound.h"

namespace audio {

class SilentDevice;

/// A sound of `SilentDevice`: a length and nothing to hear.
class SilentSound : public Sound {
public:
    /// A sound of `lengthMs` on `device`.
    SilentSound(SilentDevice& device, double lengthMs) : mDevice(device), mLengthMs(lengthMs) {}

    double lengthMs() const override { return mLengthMs; }
    SoundChannelPtr play(double startMs = 0, int loops = 0, double volume = 1, double pan = 0) override;

private:
    SilentDevice& mDevice;
    double mLengthMs;
};

} // namespace audio
