#pragma once

#include "platform/audio/Sound.h"

#include <memory>

namespace audio {

class MixerDevice;
struct MixChunkHolder;

/// A sound decoded by `MixerDevice`.
class MixerSound : public Sound {
public:
    /// A sound over decoded samples of `lengthMs`.
    MixerSound(MixerDevice& device, std::shared_ptr<MixChunkHolder> samples, double lengthMs)
        : mDevice(device), mSamples(std::move(samples)), mLengthMs(lengthMs)
    {
    }

    double lengthMs() const override { return mLengthMs; }
    SoundChannelPtr play(double startMs = 0, int loops = 0, double volume = 1, double pan = 0) override;

private:
    MixerDevice& mDevice;
    std::shared_ptr<MixChunkHolder> mSamples;
    double mLengthMs;
};

} // namespace audio
