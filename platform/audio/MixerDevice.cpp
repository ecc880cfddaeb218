#include "platform/audio/MixerDevice.h"

#include "platform/audio/MixChunkHolder.h"
#include "platform/audio/MixerChannel.h"
#include "platform/audio/MixerSound.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <optional>
#include <stdexcept>
#include <string>

namespace audio {

namespace {

// Shared with SDL_mixer's audio thread.
std::array<std::atomic<std::uint32_t>, AudioDevice::CHANNELS> gGenerations{};
std::atomic<std::uint32_t> gFinishedEvent{0};

std::uint32_t finishedEventType()
{
    static const std::uint32_t type = SDL_RegisterEvents(1);
    return type;
}

// Sample frames a turn of the mixer: real devices, and a window that found none.
constexpr int DEVICE_BUFFER = 1024;
// SDL's dummy driver sleeps two buffers a turn and closing waits for it: small buffers keep
// headless runs and tests, which ask for it, from waiting ~50 ms at every shutdown.
constexpr int HEADLESS_BUFFER = 256;

bool openMixer(int buffer, int& frequency, int& frameBytes, SDL_AudioFormat& outFormat, int& outChannels)
{
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0)
        return false;
    if (Mix_OpenAudio(44100, AUDIO_S16SYS, 2, buffer) != 0) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    Uint16 format = 0;
    int channels = 2;
    Mix_QuerySpec(&frequency, &format, &channels);
    frameBytes = static_cast<int>(SDL_AUDIO_BITSIZE(format) / 8) * channels;
    outFormat = format;
    outChannels = channels;
    return true;
}

} // namespace

MixerDevice::MixerDevice()
{
    gFinishedEvent = finishedEventType();
    Mix_Init(MIX_INIT_OGG);
    const char* driver = SDL_GetHint(SDL_HINT_AUDIODRIVER);
    const bool headless = driver && std::string(driver) == "dummy";
    if (!openMixer(headless ? HEADLESS_BUFFER : DEVICE_BUFFER, mFrequency, mFrameBytes, mFormat, mOutputChannels)) {
        // A window on a machine without sound plays on at the device's pace: wakeups four times
        // as often would only cost the player's CPU.
        SDL_Log("No sound device (%s); playing on SDL's dummy audio driver", SDL_GetError());
        SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
        if (!openMixer(DEVICE_BUFFER, mFrequency, mFrameBytes, mFormat, mOutputChannels)) {
            Mix_Quit();
            throw std::runtime_error(std::string(OPEN_FAILED) + SDL_GetError());
        }
    }
    Mix_AllocateChannels(CHANNELS);
    // Unsigned 8-bit output is silent at 128, every other format at 0.
    mSilence.assign(static_cast<std::size_t>(mFrameBytes) * 2048, mFormat == AUDIO_U8 ? 128 : 0);
    mChannels.resize(CHANNELS);
    Mix_ChannelFinished(&MixerDevice::channelFinished);
}

MixerDevice::~MixerDevice()
{
    Mix_ChannelFinished(nullptr);
    Mix_HaltChannel(-1);
    for (auto& channel : mChannels)
        if (channel)
            channel->detach();
    for (auto& channel : mCompleted)
        channel->detach();
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

std::string MixerDevice::driverName() const
{
    const char* name = SDL_GetCurrentAudioDriver();
    return name ? name : "";
}

SoundPtr MixerDevice::decode(std::span<const std::uint8_t> bytes)
{
    if (const std::optional<OggInfo> ogg = probeOgg(bytes); ogg && ogg->lengthMs() >= STREAM_FROM_MS) {
        auto encoded = std::make_shared<const std::vector<std::uint8_t>>(bytes.begin(), bytes.end());
        return std::make_shared<MixerStreamedSound>(*this, std::move(encoded), ogg->lengthMs());
    }
    SDL_RWops* stream = bytes.empty() ? nullptr : SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    Mix_Chunk* chunk = stream ? Mix_LoadWAV_RW(stream, 1) : nullptr;
    if (!chunk)
        throw std::runtime_error(std::string(DECODE_FAILED) + (bytes.empty() ? "no data" : SDL_GetError()));
    auto holder = std::make_shared<MixChunkHolder>(chunk);
    const double frames = static_cast<double>(chunk->alen) / mFrameBytes;
    return std::make_shared<MixerSound>(*this, holder, frames * 1000.0 / mFrequency);
}

int MixerDevice::freeChannel() const
{
    for (int i = 0; i < CHANNELS; ++i)
        if (!mChannels[i] && !Mix_Playing(i))
            return i;
    return -1;
}

SoundChannelPtr MixerDevice::start(const std::shared_ptr<MixChunkHolder>& source, double lengthMs, double startMs,
                                   int loops, double volume, double pan)
{
    const int free = freeChannel();
    if (free < 0)
        return nullptr;

    // A start position plays the tail of the samples, cut at a whole sample frame.
    const double clampedStart = std::clamp(startMs, 0.0, lengthMs);
    Uint32 offset = static_cast<Uint32>(clampedStart * mFrequency / 1000.0) * static_cast<Uint32>(mFrameBytes);
    offset = std::min(offset, source->chunk->alen);
    Mix_Chunk* part = Mix_QuickLoad_RAW(source->chunk->abuf + offset, source->chunk->alen - offset);
    if (!part)
        return nullptr;

    const std::uint32_t generation = gGenerations[free].load() + 1;
    gGenerations[free] = generation;
    auto channel =
        std::make_shared<MixerChannel>(*this, free, generation, source, part, clampedStart, lengthMs, volume, pan);
    if (Mix_PlayChannel(free, part, std::max(0, loops)) < 0) {
        channel->detach();
        return nullptr;
    }
    mChannels[free] = channel;
    return channel;
}

SoundChannelPtr MixerDevice::startStream(const EncodedBytes& bytes, double lengthMs, double startMs, int loops,
                                         double volume, double pan)
{
    const int free = freeChannel();
    if (free < 0)
        return nullptr;
    const std::uint32_t generation = gGenerations[free].load() + 1;
    std::unique_ptr<OggStream> stream =
        OggStream::open(bytes, startMs, loops, mFormat, mOutputChannels, mFrequency, gFinishedEvent, free, generation);
    if (!stream)
        return nullptr;
    // The silent chunk loops for ever; the stream reports its own end. Its effect goes on first,
    // so that the panning set below works on the decoded samples.
    Mix_Chunk* part = Mix_QuickLoad_RAW(mSilence.data(), static_cast<Uint32>(mSilence.size()));
    if (!part)
        return nullptr;
    if (Mix_RegisterEffect(free, &OggStream::effect, &OggStream::effectDone, stream.get()) == 0) {
        Mix_FreeChunk(part);
        return nullptr;
    }
    stream.release(); // the mixer owns it now and deletes it when the channel stops
    gGenerations[free] = generation;
    const double clampedStart = std::clamp(startMs, 0.0, lengthMs);
    auto channel =
        std::make_shared<MixerChannel>(*this, free, generation, nullptr, part, clampedStart, lengthMs, volume, pan);
    channel->markStreamed();
    if (Mix_PlayChannel(free, part, -1) < 0) {
        Mix_UnregisterAllEffects(free);
        channel->detach();
        return nullptr;
    }
    mChannels[free] = channel;
    return channel;
}

void MixerDevice::release(int channel, std::uint32_t generation)
{
    if (channel >= 0 && channel < CHANNELS && mChannels[channel] && mChannels[channel]->generation() == generation)
        mChannels[channel].reset();
}

void MixerDevice::channelFinished(int channel)
{
    // Audio thread (or inside Mix_HaltChannel): only post the news.
    if (channel < 0 || channel >= CHANNELS)
        return;
    SDL_Event event{};
    event.type = gFinishedEvent;
    event.user.code = channel;
    event.user.data1 = reinterpret_cast<void*>(static_cast<std::uintptr_t>(gGenerations[channel].load()));
    SDL_PushEvent(&event);
}

bool MixerDevice::handleEvent(const SDL_Event& event)
{
    if (event.type != gFinishedEvent)
        return false;
    finished(event.user.code, static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(event.user.data1)));
    return true;
}

void MixerDevice::finished(int channel, std::uint32_t generation)
{
    if (channel < 0 || channel >= CHANNELS || !mChannels[channel] || mChannels[channel]->generation() != generation)
        return; // stopped meanwhile, or a newer playback owns the channel
    auto ended = std::move(mChannels[channel]);
    // A streamed playback's chunk plays on under silence until it is stopped here; the report
    // this makes finds the channel free and is dropped.
    if (ended->streamed())
        Mix_HaltChannel(channel);
    ended->ended();
    mCompleted.push_back(std::move(ended));
}

void MixerDevice::poll()
{
    // Reports nobody has read yet (no event loop running, as in a sound test).
    SDL_Event events[16];
    int count = 0;
    while ((count = SDL_PeepEvents(events, 16, SDL_GETEVENT, gFinishedEvent, gFinishedEvent)) > 0)
        for (int i = 0; i < count; ++i)
            handleEvent(events[i]);

    std::vector<std::shared_ptr<MixerChannel>> completed;
    completed.swap(mCompleted);
    for (auto& channel : completed)
        channel->complete();
}

int MixerDevice::playingChannels() const
{
    int playing = 0;
    for (const auto& channel : mChannels)
        playing += channel ? 1 : 0;
    return playing;
}

} // namespace audio
