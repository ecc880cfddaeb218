/*
 * Decodes OGG Vorbis from memory while it plays. `probeOgg` tells the device whether bytes can be
 * streamed; `OggStream::open` then prepares a decoder and a converter to the output format. From
 * there the mixer drives everything: it calls `effect`, whose `fill` pulls converted samples and
 * calls `decodeMore` when the converter runs dry. After the last loop `fill` posts the end event
 * once, and `effectDone` deletes the stream.
 */
#include "platform/audio/MixerStream.h"

#include "platform/audio/MixerDevice.h"

#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cstring>

namespace audio {

namespace {

// vorbisfile reads the compressed bytes straight from memory.
struct MemoryReader {
    const std::uint8_t* data = nullptr;
    std::size_t size = 0;
    std::size_t at = 0;
};

std::size_t readMemory(void* out, std::size_t size, std::size_t count, void* source)
{
    auto* reader = static_cast<MemoryReader*>(source);
    const std::size_t wanted = size * count;
    // `at` never passes `size`, because `seekMemory` refuses such targets, so this subtraction
    // cannot wrap. At the end `n` is 0, which vorbisfile takes as end of file.
    const std::size_t n = std::min(wanted, reader->size - reader->at);
    std::memcpy(out, reader->data + reader->at, n);
    reader->at += n;
    return size ? n / size : 0;
}

int seekMemory(void* source, ogg_int64_t offset, int whence)
{
    auto* reader = static_cast<MemoryReader*>(source);
    ogg_int64_t base = 0;
    if (whence == SEEK_CUR)
        base = static_cast<ogg_int64_t>(reader->at);
    else if (whence == SEEK_END)
        base = static_cast<ogg_int64_t>(reader->size);
    const ogg_int64_t to = base + offset;
    if (to < 0 || to > static_cast<ogg_int64_t>(reader->size))
        return -1;
    reader->at = static_cast<std::size_t>(to);
    return 0;
}

long tellMemory(void* source) { return static_cast<long>(static_cast<MemoryReader*>(source)->at); }

// No close callback: the bytes belong to whoever opened the file, so `ov_clear` leaves them alone.
const ov_callbacks MEMORY_CALLBACKS{readMemory, seekMemory, nullptr, tellMemory};

// Opens `file` over `reader`; false when the bytes are not OGG Vorbis.
bool openOgg(OggVorbis_File& file, MemoryReader& reader)
{
    // The file keeps the address of `reader`, which therefore must stay in place until `ov_clear`.
    return ov_open_callbacks(&reader, &file, nullptr, 0, MEMORY_CALLBACKS) == 0;
}

} // namespace

// Lives on the heap so that `file` can keep pointing at `reader`. The destructor body runs before
// the members go, so `ov_clear` still finds the bytes alive.
struct OggStream::Decoder {
    EncodedBytes bytes;
    MemoryReader reader;
    OggVorbis_File file{};
    bool open = false;
    int channels = 0;

    ~Decoder()
    {
        if (open)
            ov_clear(&file);
    }
};

std::optional<OggInfo> probeOgg(std::span<const std::uint8_t> bytes)
{
    // A cheap look at the page marker spares other formats, such as WAV, the full open.
    if (bytes.size() < 4 || std::memcmp(bytes.data(), "OggS", 4) != 0)
        return std::nullopt;
    MemoryReader reader{bytes.data(), bytes.size(), 0};
    OggVorbis_File file{};
    if (!openOgg(file, reader))
        return std::nullopt;
    std::optional<OggInfo> info;
    const vorbis_info* vi = ov_info(&file, -1);
    const ogg_int64_t frames = ov_pcm_total(&file, -1);
    // One logical stream of a fixed layout is what a playback can follow from start to end.
    if (vi && frames >= 0 && ov_streams(&file) == 1 && ov_seekable(&file))
        info = OggInfo{static_cast<int>(vi->rate), vi->channels, frames};
    ov_clear(&file);
    return info;
}

std::unique_ptr<OggStream> OggStream::open(EncodedBytes bytes, double startMs, int loops, SDL_AudioFormat format,
                                           int channels, int rate, std::uint32_t endEvent, int channel,
                                           std::uint32_t generation)
{
    std::unique_ptr<OggStream> stream(new OggStream());
    stream->mDecoder = std::make_unique<Decoder>();
    Decoder& d = *stream->mDecoder;
    d.bytes = std::move(bytes);
    d.reader = MemoryReader{d.bytes->data(), d.bytes->size(), 0};
    if (!openOgg(d.file, d.reader))
        return nullptr;
    d.open = true;
    const vorbis_info* vi = ov_info(&d.file, -1);
    if (!vi)
        return nullptr;
    d.channels = vi->channels;
    const ogg_int64_t frames = ov_pcm_total(&d.file, -1);
    // A start position is cut at a whole sample frame, as a decoded sound's would be.
    const double clamped = std::clamp(startMs, 0.0, static_cast<double>(frames) * 1000.0 / vi->rate);
    // Kept because every loop seeks back here, not to frame 0. For example, 1500 ms at 44100 Hz is
    // frame 66150.
    stream->mStartFrame = std::min<std::int64_t>(static_cast<std::int64_t>(clamped * vi->rate / 1000.0), frames);
    if (ov_pcm_seek(&d.file, stream->mStartFrame) != 0)
        return nullptr;
    stream->mConvert = SDL_NewAudioStream(AUDIO_S16SYS, static_cast<Uint8>(vi->channels), static_cast<int>(vi->rate),
                                          format, static_cast<Uint8>(channels), rate);
    if (!stream->mConvert)
        return nullptr;
    stream->mLoopsLeft = std::max(0, loops);
    stream->mEndEvent = endEvent;
    stream->mChannel = channel;
    stream->mGeneration = generation;
    return stream;
}

OggStream::~OggStream()
{
    if (mConvert)
        SDL_FreeAudioStream(mConvert);
}

bool OggStream::decodeMore()
{
    char pcm[8192];
    int section = 0;
    // Asks for signed 16-bit samples in the machine's byte order, matching the AUDIO_S16SYS input
    // of `mConvert`.
    const long n = ov_read(&mDecoder->file, pcm, sizeof pcm, SDL_BYTEORDER == SDL_BIG_ENDIAN ? 1 : 0, 2, 1, &section);
    if (n == OV_HOLE)
        return true; // a gap in the data: decoding goes on after it
    if (n > 0)
        return SDL_AudioStreamPut(mConvert, pcm, static_cast<int>(n)) == 0;
    // The end of one play (or bytes that stopped decoding): loop or finish.
    if (n == 0 && mLoopsLeft > 0 && ov_pcm_seek(&mDecoder->file, mStartFrame) == 0) {
        // `loops` counts extra plays: with 2, the first two ends seek back and the third returns
        // false.
        --mLoopsLeft;
        return true;
    }
    return false;
}

// Runs until `len` bytes are filled or the drained converter is empty. A round may add no bytes,
// as after a loop seek or a gap, and simply goes round again. If only 300 of 1024 bytes are left,
// the other 724 become silence.
void OggStream::fill(std::uint8_t* out, int len)
{
    int filled = 0;
    while (filled < len) {
        if (SDL_AudioStreamAvailable(mConvert) > 0) {
            const int got = SDL_AudioStreamGet(mConvert, out + filled, len - filled);
            if (got <= 0)
                break;
            filled += got;
        } else if (mDrained || !decodeMore()) {
            if (mDrained)
                break;
            // Whatever the converter still holds comes out before the end.
            SDL_AudioStreamFlush(mConvert);
            mDrained = true;
        }
    }
    if (filled < len) {
        std::memset(out + filled, 0, static_cast<std::size_t>(len - filled));
        // The silent chunk keeps looping, so the mixer goes on calling this until the channel is
        // halted; the flag keeps the end from being posted each time.
        if (mDrained && !mReported) {
            // Every loop has played: the main thread stops the channel and completes it.
            mReported = true;
            SDL_Event event{};
            event.type = mEndEvent;
            event.user.code = mChannel;
            // Same layout as the device's own finished event, so `handleEvent` reads both and can
            // drop a report from an older generation.
            event.user.data1 = reinterpret_cast<void*>(static_cast<std::uintptr_t>(mGeneration));
            SDL_PushEvent(&event);
        }
    }
}

void OggStream::effect(int channel, void* stream, int len, void* udata)
{
    (void)channel;
    static_cast<OggStream*>(udata)->fill(static_cast<std::uint8_t*>(stream), len);
}

// Takes over the ownership that `startStream` released, so nothing else may delete a registered
// stream.
void OggStream::effectDone(int channel, void* udata)
{
    (void)channel;
    delete static_cast<OggStream*>(udata);
}

// Each call opens its own decoder over the shared bytes, so playbacks of one sound keep separate
// positions.
SoundChannelPtr MixerStreamedSound::play(double startMs, int loops, double volume, double pan)
{
    return mDevice.startStream(mBytes, mLengthMs, startMs, loops, volume, pan);
}

} // namespace audio
