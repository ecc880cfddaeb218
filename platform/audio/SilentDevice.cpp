/*
 * Starts silent channels up to a limit and moves them by hand. Ends are delivered in two steps:
 * advance collects the channels that finished, and poll runs their callbacks. Channels stay in
 * mStarted after they end, so the limit is checked by counting those still playing.
 */
#include "platform/audio/SilentDevice.h"

#include "platform/audio/SilentChannel.h"
#include "platform/audio/SilentSound.h"

#include <stdexcept>
#include <string>

namespace audio {

SoundChannelPtr SilentSound::play(double startMs, int loops, double volume, double pan)
{
    return mDevice.start(mLengthMs, startMs, loops, volume, pan);
}

SilentDevice::~SilentDevice() = default;

SoundPtr SilentDevice::makeSound(double lengthMs) { return std::make_shared<SilentSound>(*this, lengthMs); }

SoundPtr SilentDevice::decode(std::span<const std::uint8_t> bytes)
{
    if (bytes.empty())
        throw std::runtime_error(std::string(DECODE_FAILED) + "no data");
    return makeSound(DECODED_LENGTH_MS);
}

std::shared_ptr<SilentChannel> SilentDevice::start(double lengthMs, double startMs, int loops, double volume,
                                                   double pan)
{
    if (playingChannels() >= mLimit)
        return nullptr;
    auto channel = std::make_shared<SilentChannel>(lengthMs, startMs, loops, volume, pan);
    mStarted.push_back(channel);
    return channel;
}

void SilentDevice::advance(double ms)
{
    for (auto& channel : mStarted)
        if (channel->advance(ms))
            mCompleted.push_back(channel);
}

void SilentDevice::poll()
{
    std::vector<std::shared_ptr<SilentChannel>> completed;
    // Swapping first leaves mCompleted empty, so a callback that advances the device adds to a
    // fresh list for the next poll, not to the one being walked.
    completed.swap(mCompleted);
    for (auto& channel : completed)
        channel->complete();
}

int SilentDevice::playingChannels() const
{
    int playing = 0;
    // Paused channels count too, since pausing leaves mPlaying set.
    for (const auto& channel : mStarted)
        playing += channel->isPlaying() ? 1 : 0;
    return playing;
}

} // namespace audio
