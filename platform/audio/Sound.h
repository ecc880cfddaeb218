#pragma once

#include "platform/audio/SoundChannel.h"

#include <memory>

namespace audio {

/// A decoded sound (effect or music) that can be played any number of times at once.
class Sound {
public:
    virtual ~Sound() = default;

    /// Length of one play in milliseconds.
    virtual double lengthMs() const = 0;
    /// Starts a playback at `startMs` into the sound; `loops` extra repetitions after the first
    /// play (0 plays once), each again from `startMs`; volume 0..1; pan -1..1. Returns null when
    /// no channel is free.
    virtual SoundChannelPtr play(double startMs = 0, int loops = 0, double volume = 1, double pan = 0) = 0;
};

using SoundPtr = std::shared_ptr<Sound>;

} // namespace audio
