#pragma once

#include "platform/audio/AudioDevice.h"

#include <memory>
#include <vector>

namespace audio {

class SilentChannel;

/// A device that plays nothing and keeps time by hand, for tests: `advance(ms)` moves every
/// playing channel on and ends the ones that reach their end. Sounds are made with a length.
class SilentDevice : public AudioDevice {
public:
    SilentDevice() = default;
    ~SilentDevice() override;

    /// A sound of this length; `decode` makes sounds of `DECODED_LENGTH_MS`.
    SoundPtr makeSound(double lengthMs);
    /// Any bytes make a sound of `DECODED_LENGTH_MS`; empty bytes throw `DECODE_FAILED`.
    SoundPtr decode(std::span<const std::uint8_t> bytes) override;
    /// Delivers the completions that `advance` produced.
    void poll() override;
    int playingChannels() const override;

    /// Moves time on for every playing, unpaused channel.
    void advance(double ms);
    /// Only this many channels may play at once (to test a full device); default `CHANNELS`.
    void setChannelLimit(int limit) { mLimit = limit; }
    /// Every channel started so far, oldest first (for checking volumes, positions, pans).
    const std::vector<std::shared_ptr<SilentChannel>>& started() const { return mStarted; }

    /// Length of every sound made by `decode`.
    static constexpr double DECODED_LENGTH_MS = 1000;

    /// Internal: starts a channel, or null when the limit is reached.
    std::shared_ptr<SilentChannel> start(double lengthMs, double startMs, int loops, double volume, double pan);

private:
    int mLimit = CHANNELS;
    std::vector<std::shared_ptr<SilentChannel>> mStarted;
    std::vector<std::shared_ptr<SilentChannel>> mCompleted;
};

} // namespace audio
