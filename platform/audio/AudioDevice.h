#pragma once

#include "platform/audio/Sound.h"

#include <SDL.h>

#include <cstdint>
#include <span>

namespace audio {

/// Decodes and plays sounds. One per application; used on the main thread only.
class AudioDevice {
public:
    virtual ~AudioDevice() = default;

    /// Decodes WAV or OGG bytes (copied; the caller may free them). Throws std::runtime_error
    /// starting with `DECODE_FAILED` when the bytes are not a sound.
    virtual SoundPtr decode(std::span<const std::uint8_t> bytes) = 0;
    /// Delivers the completion callbacks of channels that have ended. Called once a frame.
    virtual void poll() = 0;
    /// Hands a raw SDL event to the device; true when it was the device's own (a completion).
    virtual bool handleEvent(const SDL_Event& event)
    {
        (void)event;
        return false;
    }
    /// Asks the system to mix this application's sound with other applications' sound.
    virtual void setAmbient() {}
    /// Channels that play at the moment.
    virtual int playingChannels() const = 0;

    /// How many sounds can play at once.
    static constexpr int CHANNELS = 32;
    /// Start of the message when bytes do not decode.
    static constexpr const char* DECODE_FAILED = "Cannot decode sound: ";
};

} // namespace audio
