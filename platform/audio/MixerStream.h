#pragma once

#include "platform/audio/Sound.h"

#include <SDL.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <vector>

namespace audio {

class MixerDevice;

/// Compressed OGG bytes kept for decoding while they play.
using EncodedBytes = std::shared_ptr<const std::vector<std::uint8_t>>;

/// What the header of an OGG Vorbis file tells: its rate, channels and length.
struct OggInfo {
    int rate = 0;
    int channels = 0;
    std::int64_t frames = 0;
    double lengthMs() const { return rate > 0 ? static_cast<double>(frames) * 1000.0 / rate : 0; }
};

/// Reads the header of OGG Vorbis bytes; nothing when they are not OGG Vorbis.
std::optional<OggInfo> probeOgg(std::span<const std::uint8_t> bytes);

/// One playback decoded while it plays: the mixer plays a silent looping chunk on the channel and
/// a channel effect overwrites it with the next decoded samples in the output format. Lives on the
/// audio thread once registered: the mixer deletes it when the channel stops.
class OggStream {
public:
    /// A playback of `bytes` from `startMs`, with `loops` extra plays each again from `startMs`,
    /// converted to `format`/`channels`/`rate`; reports its end as `endEvent` (code `channel`,
    /// data1 `generation`). Null when the bytes do not decode.
    static std::unique_ptr<OggStream> open(EncodedBytes bytes, double startMs, int loops, SDL_AudioFormat format,
                                           int channels, int rate, std::uint32_t endEvent, int channel,
                                           std::uint32_t generation);
    ~OggStream();
    OggStream(const OggStream&) = delete;
    OggStream& operator=(const OggStream&) = delete;

    /// Fills `len` bytes of output with the next samples, silence once every loop has played.
    void fill(std::uint8_t* out, int len);

    /// The mixer's effect callbacks; `udata` is the stream.
    static void effect(int channel, void* stream, int len, void* udata);
    static void effectDone(int channel, void* udata);

private:
    struct Decoder;
    OggStream() = default;
    bool decodeMore();

    std::unique_ptr<Decoder> mDecoder;
    SDL_AudioStream* mConvert = nullptr;
    std::int64_t mStartFrame = 0;
    int mLoopsLeft = 0;
    bool mDrained = false;
    bool mReported = false;
    std::uint32_t mEndEvent = 0;
    int mChannel = 0;
    std::uint32_t mGeneration = 0;
};

/// A long sound (music) held as its compressed bytes; every playback decodes it as it plays.
class MixerStreamedSound : public Sound {
public:
    MixerStreamedSound(MixerDevice& device, EncodedBytes bytes, double lengthMs)
        : mDevice(device), mBytes(std::move(bytes)), mLengthMs(lengthMs)
    {
    }

    double lengthMs() const override { return mLengthMs; }
    SoundChannelPtr play(double startMs = 0, int loops = 0, double volume = 1, double pan = 0) override;

private:
    MixerDevice& mDevice;
    EncodedBytes mBytes;
    double mLengthMs;
};

} // namespace audio
