/*
 * Plays generated sounds through a MixerDevice and checks completions, positions, the channel
 * limit and the ranges of volume and pan, and that a streamed OGG yields the samples of a fully
 * decoded one. makeWav and makeOgg build the files in memory. The fixture starts SDL before each
 * test and quits it afterwards, so a device lives only inside a test body. A test that waits for a
 * completion runs pollUntil, which passes SDL events to the device and polls it in real time. For
 * the streaming comparison, decodedSamples and streamed produce the two sides and
 * largestDifference measures them; both need the mixer format set up by an open device.
 */
#include "platform/audio/MixerDevice.h"
#include "platform/audio/MixerStream.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <vorbis/vorbisenc.h>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <vector>

using audio::MixerDevice;
using audio::SoundChannelPtr;

namespace {

// A 16-bit stereo PCM WAV file of `ms` milliseconds of a quiet tone at `rate` Hz.
std::vector<std::uint8_t> makeWav(int ms, int rate = 44100)
{
    // At 44100 Hz, 60 ms make 2646 frames, or 10584 bytes at four bytes a frame. The product is
    // taken in 32 bits, so at this rate it holds up to about 97 seconds.
    const std::uint32_t frames = static_cast<std::uint32_t>(rate) * static_cast<std::uint32_t>(ms) / 1000;
    const std::uint32_t dataBytes = frames * 4;
    std::vector<std::uint8_t> out;
    out.reserve(44 + dataBytes);
    // Writes the low byte first, as WAV demands, whatever the byte order of the machine.
    auto u32 = [&](std::uint32_t v) {
        for (int i = 0; i < 4; ++i)
            out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
    };
    auto u16 = [&](std::uint16_t v) {
        out.push_back(static_cast<std::uint8_t>(v));
        out.push_back(static_cast<std::uint8_t>(v >> 8));
    };
    auto tag = [&](const char* t) {
        for (int i = 0; i < 4; ++i)
            out.push_back(static_cast<std::uint8_t>(t[i]));
    };
    tag("RIFF");
    // The RIFF size leaves out its own first eight bytes, hence 36 and not the full 44 of the
    // header.
    u32(36 + dataBytes);
    tag("WAVE");
    tag("fmt ");
    // The format block takes 16 bytes: PCM, two channels, the rate, the bytes per second, four
    // bytes per frame and 16 bits per sample. The last four have to agree with the loop that
    // writes the samples.
    u32(16);
    u16(1);
    u16(2);
    u32(static_cast<std::uint32_t>(rate));
    u32(static_cast<std::uint32_t>(rate) * 4);
    u16(4);
    u16(16);
    tag("data");
    u32(dataBytes);
    for (std::uint32_t i = 0; i < frames; ++i) {
        // Both channels get the same value, at most 1000 of 32767. Going through int16_t first
        // keeps the negative half of the wave in two's complement.
        const auto s = static_cast<std::int16_t>(1000 * std::sin(i * 0.05));
        u16(static_cast<std::uint16_t>(s));
        u16(static_cast<std::uint16_t>(s));
    }
    return out;
}

class MixerDeviceTest : public ::testing::Test {
protected:
    // Only events are started here; audio is left to the device. A failed assertion in SetUp skips
    // the test body.
    void SetUp() override { ASSERT_EQ(SDL_Init(SDL_INIT_EVENTS), 0) << SDL_GetError(); }
    void TearDown() override { SDL_Quit(); }

    // Polls the device like the frame loop does until `done` or `ms` pass.
    static bool pollUntil(MixerDevice& device, const std::function<bool()>& done, Uint64 ms = 2000)
    {
        // The limit is real time, since the mixer plays on its own thread and cannot be stepped by
        // hand.
        const Uint64 end = SDL_GetTicks64() + ms;
        while (!done() && SDL_GetTicks64() < end) {
            SDL_PumpEvents();
            SDL_Event event;
            while (SDL_PollEvent(&event))
                device.handleEvent(event);
            device.poll();
            // Leaves the audio thread time to play instead of spinning.
            SDL_Delay(5);
        }
        // Asked once more, so a condition met in the last round counts even if the time has run
        // out.
        return done();
    }
};

} // namespace

TEST_F(MixerDeviceTest, NoSoundCardFallsBackToTheDummyDriver)
{
    // Names a driver that does not exist, so the first attempt to open audio has to fail.
    SDL_SetHint(SDL_HINT_AUDIODRIVER, "no-such-driver");
    MixerDevice device;
    EXPECT_EQ(device.driverName(), "dummy");
    // Hints hold for the whole process, so this one must not stay behind for later tests.
    SDL_SetHint(SDL_HINT_AUDIODRIVER, nullptr);
}

TEST_F(MixerDeviceTest, DecodesWavWithItsLength)
{
    MixerDevice device;
    const auto bytes = makeWav(250);
    const auto sound = device.decode(bytes);
    EXPECT_NEAR(sound->lengthMs(), 250, 1);
}

TEST_F(MixerDeviceTest, BytesThatAreNoSoundAreRefused)
{
    MixerDevice device;
    const std::vector<std::uint8_t> junk(64, 7);
    // The empty file is a case of its own: it must give the same error as bytes that make no
    // sense.
    for (const auto& bytes : {junk, std::vector<std::uint8_t>{}}) {
        try {
            device.decode(bytes);
            ADD_FAILURE() << "decoded junk";
        } catch (const std::runtime_error& e) {
            // Searching backwards from position 0 can match only at the start, so this accepts any
            // text after the prefix.
            EXPECT_EQ(std::string(e.what()).rfind(audio::AudioDevice::DECODE_FAILED, 0), 0u) << e.what();
        }
    }
}

TEST_F(MixerDeviceTest, ASoundThatEndsCompletesOnceOnThePollingThread)
{
    MixerDevice device;
    const auto sound = device.decode(makeWav(60));
    const SDL_threadID mainThread = SDL_ThreadID();
    int completions = 0;
    bool onMainThread = false;
    // The arguments are the start in ms, the extra loops, the volume and the pan. One loop means
    // two passes, about 120 ms in all.
    const SoundChannelPtr channel = sound->play(0, 1, 0.5, -0.5);
    ASSERT_NE(channel, nullptr);
    channel->onComplete([&] {
        ++completions;
        onMainThread = SDL_ThreadID() == mainThread;
    });
    EXPECT_TRUE(channel->isPlaying());
    EXPECT_DOUBLE_EQ(channel->volume(), 0.5);
    EXPECT_DOUBLE_EQ(channel->pan(), -0.5);
    ASSERT_TRUE(pollUntil(device, [&] { return completions > 0; })) << "played once and looped once";
    // 300 ms is longer than both passes together, so a second completion would have time to show
    // up.
    pollUntil(
        device, [] { return false; }, 300); // and nothing more arrives
    EXPECT_EQ(completions, 1);
    EXPECT_TRUE(onMainThread);
    EXPECT_FALSE(channel->isPlaying());
    // The final position is the length of one pass, not the 120 ms played with the loop.
    EXPECT_NEAR(channel->position(), sound->lengthMs(), 1e-9);
    EXPECT_EQ(device.playingChannels(), 0);
}

TEST_F(MixerDeviceTest, StoppedChannelsNeverComplete)
{
    MixerDevice device;
    const auto sound = device.decode(makeWav(40));
    int completions = 0;
    const auto channel = sound->play();
    channel->onComplete([&] { ++completions; });
    channel->stop();
    // A new play may take the freed channel at once; the old report must not end it.
    const auto next = sound->play(0, 0);
    int nextCompletions = 0;
    next->onComplete([&] { ++nextCompletions; });
    ASSERT_TRUE(pollUntil(device, [&] { return nextCompletions > 0; }));
    // By now a second sound of the same length has played to its end, so a late report for the
    // stopped one has had its time to arrive.
    EXPECT_EQ(completions, 0);
    EXPECT_EQ(nextCompletions, 1);
}

TEST_F(MixerDeviceTest, PositionStartsWhereAskedAndHoldsWhilePaused)
{
    MixerDevice device;
    const auto sound = device.decode(makeWav(3000));
    // Starting at 1000 of 3000 ms leaves two seconds, far more than the delays below, so the sound
    // should not end during the test.
    const auto channel = sound->play(1000, 0, 1, 0);
    ASSERT_NE(channel, nullptr);
    EXPECT_GE(channel->position(), 1000);
    SDL_Delay(50);
    channel->pause();
    EXPECT_TRUE(channel->isPaused());
    const double held = channel->position();
    // About 1050 is expected after the 50 ms delay; 1030 leaves room for a position that advances
    // in coarse steps.
    EXPECT_GT(held, 1030);
    SDL_Delay(60);
    // Held exactly: while paused, the position must not be derived from a clock that keeps
    // running.
    EXPECT_DOUBLE_EQ(channel->position(), held);
    channel->resume();
    SDL_Delay(30);
    EXPECT_GT(channel->position(), held);
    // The upper bound is wide because a busy machine may sleep much longer than 30 ms.
    EXPECT_LT(channel->position(), held + 500);
    channel->stop();
}

TEST_F(MixerDeviceTest, ThirtyTwoChannelsThenNoneIsFree)
{
    MixerDevice device;
    // Long enough that the first channel is still playing when the one beyond the limit is asked
    // for.
    const auto sound = device.decode(makeWav(2000));
    std::vector<SoundChannelPtr> playing;
    for (int i = 0; i < audio::AudioDevice::CHANNELS; ++i) {
        playing.push_back(sound->play());
        ASSERT_NE(playing.back(), nullptr) << i;
    }
    EXPECT_EQ(device.playingChannels(), 32);
    // With every channel taken, play returns null and does not throw, so callers have to check the
    // result.
    EXPECT_EQ(sound->play(), nullptr);
    playing[3]->stop();
    EXPECT_NE(sound->play(), nullptr) << "a stopped channel is free again";
}

TEST_F(MixerDeviceTest, VolumeAndPanAreHeldWithinTheirRanges)
{
    MixerDevice device;
    // A volume of 3 is held at 1 and a pan of -4 at -1. The sound itself is a temporary here, and
    // the channel has to stay usable after that handle is gone.
    const auto channel = device.decode(makeWav(500))->play(0, 0, 3, -4);
    EXPECT_DOUBLE_EQ(channel->volume(), 1);
    EXPECT_DOUBLE_EQ(channel->pan(), -1);
    // The setters apply the limits as well, not just play: -1 becomes 0, and a pan within the
    // range stays as it is.
    channel->setVolume(-1);
    channel->setPan(0.25);
    EXPECT_DOUBLE_EQ(channel->volume(), 0);
    EXPECT_DOUBLE_EQ(channel->pan(), 0.25);
}

// Long OGG sounds play from their compressed bytes, decoded while they play: what reaches the
// mixer must be what a fully decoded sound would have played.

namespace {

constexpr int RATE = 44100;

// An OGG Vorbis file of `seconds` of a stereo chord at 44.1 kHz.
std::vector<std::uint8_t> makeOgg(double seconds)
{
    vorbis_info info;
    vorbis_info_init(&info);
    EXPECT_EQ(vorbis_encode_init_vbr(&info, 2, RATE, 0.2f), 0);
    vorbis_comment comment;
    vorbis_comment_init(&comment);
    vorbis_dsp_state dsp;
    vorbis_analysis_init(&dsp, &info);
    vorbis_block block;
    vorbis_block_init(&dsp, &block);
    ogg_stream_state stream;
    // Any serial number will do, as the file holds a single stream.
    ogg_stream_init(&stream, 7);
    std::vector<std::uint8_t> out;
    auto put = [&](const ogg_page& page) {
        out.insert(out.end(), page.header, page.header + page.header_len);
        out.insert(out.end(), page.body, page.body + page.body_len);
    };
    ogg_packet id, comments, codebooks;
    // The three header packets must come first and in this order, or no decoder can read the audio
    // after them.
    vorbis_analysis_headerout(&dsp, &comment, &id, &comments, &codebooks);
    ogg_stream_packetin(&stream, &id);
    ogg_stream_packetin(&stream, &comments);
    ogg_stream_packetin(&stream, &codebooks);
    ogg_page page;
    // Flushing writes out even a page that is not full, so that the audio starts on a fresh page
    // as the format requires.
    while (ogg_stream_flush(&stream, &page))
        put(page);

    const long frames = std::lround(seconds * RATE);
    bool end = false;
    // Ends when the page marked as last is written, not when the frames run out. Eleven seconds
    // are 485100 frames: 473 blocks of 1024, one of 748, then a round with n at 0.
    for (long at = 0; !end;) {
        const long n = std::min<long>(1024, frames - at);
        if (n > 0) {
            float** buffer = vorbis_analysis_buffer(&dsp, static_cast<int>(n));
            for (long i = 0; i < n; ++i) {
                // Counted from the start of the sound and not of the block, so the wave runs on
                // smoothly from block to block. The channels carry different tones, so swapping
                // them would show in the comparison.
                const double t = static_cast<double>(at + i) / RATE;
                buffer[0][i] =
                    static_cast<float>(0.3 * std::sin(2 * M_PI * 440 * t) + 0.1 * std::sin(2 * M_PI * 97 * t));
                buffer[1][i] = static_cast<float>(0.3 * std::sin(2 * M_PI * 660 * t));
            }
            vorbis_analysis_wrote(&dsp, static_cast<int>(n));
            at += n;
        } else {
            // Writing zero frames tells the encoder that the input is over. Without it no page
            // would be marked as last and the loop would not end.
            vorbis_analysis_wrote(&dsp, 0);
        }
        // One write may complete no block or several, so all that are ready are drained before
        // more input goes in.
        while (vorbis_analysis_blockout(&dsp, &block) == 1) {
            vorbis_analysis(&block, nullptr);
            vorbis_bitrate_addblock(&block);
            ogg_packet packet;
            while (vorbis_bitrate_flushpacket(&dsp, &packet)) {
                ogg_stream_packetin(&stream, &packet);
                // Hands out a page only once enough data is gathered, except that the last packet
                // forces out what remains.
                while (!end && ogg_stream_pageout(&stream, &page)) {
                    put(page);
                    end = ogg_page_eos(&page) != 0;
                }
            }
        }
    }
    // Cleared in the reverse order of the set-up, since the block and the encoder state build on
    // the info.
    ogg_stream_clear(&stream);
    vorbis_block_clear(&block);
    vorbis_dsp_clear(&dsp);
    vorbis_comment_clear(&comment);
    vorbis_info_clear(&info);
    return out;
}

const std::vector<std::uint8_t>& longOgg()
{
    // Encoded once, on first use, and shared by the tests. Eleven seconds are enough for the
    // device to stream the sound, where half a second is not.
    static const std::vector<std::uint8_t> bytes = makeOgg(11);
    return bytes;
}

// The whole sound decoded as a chunk, in the device format (16-bit stereo), as short sounds are.
std::vector<std::int16_t> decodedSamples(const std::vector<std::uint8_t>& bytes)
{
    Mix_Chunk* chunk = Mix_LoadWAV_RW(SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size())), 1);
    EXPECT_NE(chunk, nullptr) << Mix_GetError();
    if (!chunk)
        return {};
    const auto* data = reinterpret_cast<const std::int16_t*>(chunk->abuf);
    // The chunk length is in bytes and a sample takes two: 1940400 bytes for eleven seconds give
    // 970200 samples, left and right in turn.
    std::vector<std::int16_t> samples(data, data + chunk->alen / 2);
    Mix_FreeChunk(chunk);
    return samples;
}

// What a stream hands the mixer, `frames` stereo frames of it.
std::vector<std::int16_t> streamed(const std::vector<std::uint8_t>& bytes, double startMs, int loops, long frames)
{
    auto shared = std::make_shared<const std::vector<std::uint8_t>>(bytes);
    auto stream = audio::OggStream::open(shared, startMs, loops, AUDIO_S16SYS, 2, RATE, 0, 0, 0);
    EXPECT_NE(stream, nullptr);
    // Filled with ones, not zeros, so that samples the stream never wrote cannot pass for silence.
    std::vector<std::int16_t> out(static_cast<std::size_t>(frames) * 2, 1);
    if (!stream)
        return out;
    // In the mixer's portions, so that the decoder is asked for more many times.
    for (std::size_t at = 0; at < out.size(); at += 512) {
        // 512 samples are 256 stereo frames or 1024 bytes; the last portion may be smaller.
        const std::size_t n = std::min<std::size_t>(512, out.size() - at);
        stream->fill(reinterpret_cast<std::uint8_t*>(out.data() + at), static_cast<int>(n * 2));
    }
    return out;
}

// The largest difference between `got[from..]` and `want[wantFrom..]` over `count` samples.
int largestDifference(const std::vector<std::int16_t>& got, std::size_t from, const std::vector<std::int16_t>& want,
                      std::size_t wantFrom, std::size_t count)
{
    // Samples widen to int before the subtraction, so even opposite extremes cannot overflow. No
    // bounds are checked: both ranges must hold count samples.
    int largest = 0;
    for (std::size_t i = 0; i < count; ++i)
        largest = std::max(largest, std::abs(got[from + i] - want[wantFrom + i]));
    return largest;
}

} // namespace

TEST_F(MixerDeviceTest, LongOggIsStreamedShortSoundsAreDecoded)
{
    MixerDevice device;
    const auto music = device.decode(longOgg());
    // The length decides the type: the cast succeeds for the eleven seconds and gives null for the
    // short effect below.
    EXPECT_NE(dynamic_cast<audio::MixerStreamedSound*>(music.get()), nullptr);
    EXPECT_NEAR(music->lengthMs(), 11000, 1);
    const auto effect = device.decode(makeOgg(0.5));
    EXPECT_EQ(dynamic_cast<audio::MixerStreamedSound*>(effect.get()), nullptr);
    EXPECT_NEAR(effect->lengthMs(), 500, 1);
}

TEST_F(MixerDeviceTest, StreamedSamplesAreTheDecodedOnesLoopingFromTheStart)
{
    MixerDevice device; // opens the mixer at 44.1 kHz 16-bit stereo, the format compared in
    const std::vector<std::int16_t> whole = decodedSamples(longOgg());
    // The exact size matters, because the tail below is counted back from the end; extra padding
    // would shift every comparison.
    ASSERT_EQ(whole.size(), static_cast<std::size_t>(11 * RATE * 2));
    // Vorbis decoders differ in the last bit of rounding, no more.
    constexpr int TOLERANCE = 2;

    const auto fromStart = streamed(longOgg(), 0, 0, RATE);
    EXPECT_LE(largestDifference(fromStart, 0, whole, 0, fromStart.size()), TOLERANCE);

    // From 100 ms before the end with one loop: the tail twice, then silence.
    const long tail = RATE / 10;
    // A tail is 4410 frames or 8820 samples, so it starts at sample 961380, which is exactly 10900
    // ms.
    const std::size_t tailStart = whole.size() - static_cast<std::size_t>(tail) * 2;
    const auto looped = streamed(longOgg(), 10900, 1, tail * 3);
    EXPECT_LE(largestDifference(looped, 0, whole, tailStart, tail * 2), TOLERANCE);
    // The second pass is compared with the tail again: a loop returns to the start position that
    // was asked for, not to the beginning of the music.
    EXPECT_LE(largestDifference(looped, tail * 2, whole, tailStart, tail * 2), TOLERANCE);
    const std::vector<std::int16_t> silence(static_cast<std::size_t>(tail) * 2, 0);
    // No tolerance here: after the last loop the stream must write true zeros.
    EXPECT_EQ(largestDifference(looped, tail * 4, silence, 0, tail * 2), 0);
}

TEST_F(MixerDeviceTest, AStreamedPlaybackCompletesOnceAndFreesItsChannel)
{
    MixerDevice device;
    const auto music = device.decode(longOgg());
    int completions = 0;
    // Two passes of the last 60 ms. If the loop went back to 0 instead, another eleven seconds
    // would follow and the two-second wait below would run out.
    const auto channel = music->play(music->lengthMs() - 60, 1, 0.5, 0.3);
    ASSERT_NE(channel, nullptr);
    channel->onComplete([&] { ++completions; });
    EXPECT_EQ(device.playingChannels(), 1);
    ASSERT_TRUE(pollUntil(device, [&] { return completions > 0; }));
    pollUntil(
        device, [] { return false; }, 200);
    EXPECT_EQ(completions, 1);
    EXPECT_FALSE(channel->isPlaying());
    EXPECT_NEAR(channel->position(), music->lengthMs(), 1e-9);
    EXPECT_EQ(device.playingChannels(), 0);

    // Stopped, paused and played twice at once, as the music of two managers may be.
    const auto first = music->play(0, 0, 1, 0);
    // A second playback of the same sound at another position, so each needs a decoding state of
    // its own.
    const auto second = music->play(5000, 0, 1, 0);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    int stoppedCompletions = 0;
    first->onComplete([&] { ++stoppedCompletions; });
    first->pause();
    EXPECT_TRUE(first->isPaused());
    first->resume();
    first->stop();
    // Stopping the first frees one channel and leaves the other playback running.
    EXPECT_EQ(device.playingChannels(), 1);
    second->stop();
    pollUntil(
        device, [] { return false; }, 100);
    EXPECT_EQ(stoppedCompletions, 0);
    EXPECT_EQ(device.playingChannels(), 0);
}
