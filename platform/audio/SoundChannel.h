#pragma once

#include <functional>
#include <memory>

namespace audio {

/// One playback of a sound. Stays valid after the sound ends or is stopped (then it no longer
/// plays and its position stands still).
class SoundChannel {
public:
    virtual ~SoundChannel() = default;

    /// Milliseconds into the sound (within the current loop).
    virtual double position() const = 0;
    /// Stops playback for good; the completion callback is not called.
    virtual void stop() = 0;
    /// Holds playback where it is.
    virtual void pause() = 0;
    /// Continues a paused playback.
    virtual void resume() = 0;
    /// Whether the channel still plays (also while paused).
    virtual bool isPlaying() const = 0;
    /// Whether playback is held.
    virtual bool isPaused() const = 0;
    /// Volume from 0 to 1 (held within).
    virtual void setVolume(double volume) = 0;
    /// The current volume.
    virtual double volume() const = 0;
    /// Panning from -1 (left) to 1 (right) (held within).
    virtual void setPan(double pan) = 0;
    /// The current panning.
    virtual double pan() const = 0;
    /// Called once on the main thread when the sound has played to its end (all its loops);
    /// an empty function detaches it.
    virtual void onComplete(std::function<void()> callback) = 0;
};

/// Channels are shared: the caller and the device both hold them while they play.
using SoundChannelPtr = std::shared_ptr<SoundChannel>;

} // namespace audio
