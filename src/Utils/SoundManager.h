#pragma once

#include "platform/animation/CancellationScope.h"
#include "platform/audio/Sound.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace animation {
class Juggler;
}
namespace audio {
class AudioDevice;
}

/// Sounds registered under short ids, played one-shot or looping with a volume and a panning,
/// with a mute switch, pause and resume of everything playing, and volume changes. The game has
/// two: one for music, one for effects. One thread; end notices arrive on it.
///
/// At most one playing record per id: playing an id again while it plays lets the first playback
/// run to its end untracked by `stopSound`, `muteAll` and the volume operations. Every channel the
/// manager started is still stopped by `destroy`.
class SoundManager {
public:
    /// The channel's current volume and panning.
    struct SoundTransform {
        double volume = 1;
        double panning = 0;
    };

    /// A manager whose volume animations run on the shared animation clock.
    SoundManager();
    /// A manager whose volume animations run on `clock` (which must outlive it).
    explicit SoundManager(animation::Juggler& clock);
    /// Stops everything it started (`destroy`).
    ~SoundManager();
    SoundManager(const SoundManager&) = delete;
    SoundManager& operator=(const SoundManager&) = delete;

    /// Asks the platform to mix the game's sound with other applications' sound. Start-up calls
    /// it once, before it makes the first manager.
    static void useAmbientPlayback(audio::AudioDevice& device);

    /// Registers the sound under the id, replacing an earlier one silently; a playback of the
    /// id under way goes on with its own sound.
    void addSound(const std::string& id, audio::SoundPtr sound);
    /// Unregisters the id and stops its playback. Throws std::logic_error(`REMOVE_NOT_ADDED`)
    /// when the id is not registered.
    void removeSound(const std::string& id);
    /// Whether the id is registered.
    bool soundIsAdded(const std::string& id) const;
    /// Whether the id has a playing record (also while paused).
    bool soundIsPlaying(const std::string& id) const;
    /// Plays the id from its start: `repetitions` extra plays, or for ever when negative; volume
    /// 0..1 (silent while muted, the requested volume is kept); panning -1..1. When no channel
    /// is free nothing plays and nothing is recorded. Throws std::logic_error(`PLAY_NOT_ADDED`)
    /// when the id is not registered; after `destroy` it does nothing (the game is ending, and a
    /// late sound must not end it with an error).
    void playSound(const std::string& id, double volume = 1, int repetitions = 0, double panning = 0);
    /// Stops the id's playback, if any.
    void stopSound(const std::string& id);
    /// Stops every record, remembering where each stood.
    void pauseAll();
    /// Starts every paused record again where it stood, at the volume and panning it had.
    void resumeAll();
    /// Silences every record (or gives each its volume back) and every later play.
    void muteAll(bool mute = true);
    /// Whether the manager is muted.
    bool isMuted() const { return mIsMuted; }
    /// Drops the registry and stops every channel the manager started. Harmless to repeat; the
    /// manager is not used afterwards.
    void destroy();

    /// Sets the id's channel volume at once (also while muted) and keeps it as its volume.
    /// Throws std::logic_error(`notPlayingMessage(id)`) when the id is not playing.
    void setVolume(const std::string& id, double volume);
    /// Moves the id's volume linearly to `volume` over `duration` seconds on the animation
    /// clock; the channel follows unless muted. Throws like `setVolume`.
    void tweenVolume(const std::string& id, double volume = 0, double duration = 2);
    /// Fades `fadeOutId` out and `fadeInId` in (playing it silently first when it does not play)
    /// over `duration` seconds, then stops `fadeOutId`.
    void crossFade(const std::string& fadeOutId, const std::string& fadeInId, double duration = 2,
                   double fadeInVolume = 1, int fadeInRepetitions = 1);
    /// Gives every record's channel this volume at once (also while muted) and keeps it.
    void setGlobalVolume(double volume);
    /// The id's current channel. Throws std::logic_error(`NO_CHANNEL`) when not playing.
    audio::SoundChannelPtr getSoundChannel(const std::string& id) const;
    /// The id's channel volume and panning. Throws std::logic_error(`NO_TRANSFORM`).
    SoundTransform getSoundTransform(const std::string& id) const;
    /// The id's requested volume. Throws std::logic_error(`NO_VOLUME`).
    double getSoundVolume(const std::string& id) const;
    /// The id's requested panning. Throws std::logic_error(`NO_PANNING`).
    double getSoundPanning(const std::string& id) const;

    /// The message of `setVolume` and `tweenVolume` for an id that is not playing.
    static std::string notPlayingMessage(const std::string& id);

    /// `removeSound` of an id that is not registered.
    static constexpr const char* REMOVE_NOT_ADDED = "The sound you are trying to remove is not in the sound manager";
    /// `playSound` of an id that is not registered.
    static constexpr const char* PLAY_NOT_ADDED =
        "The sound you are trying to play is not in the Sound Manager. Try adding it to the Sound Manager first.";
    /// Start and end of `notPlayingMessage`, around the id.
    static constexpr const char* NOT_PLAYING_START = "This sound (id = ";
    static constexpr const char* NOT_PLAYING_END = " ) is not currently playing";
    /// `getSoundChannel` of an id that is not playing.
    static constexpr const char* NO_CHANNEL =
        "You are trying to get a non-existent soundChannel. Play it first in order to assign a channel.";
    /// `getSoundTransform` of an id that is not playing.
    static constexpr const char* NO_TRANSFORM =
        "You are trying to get a non-existent soundTransform. Play it first in order to assign a transform.";
    /// `getSoundVolume` of an id that is not playing.
    static constexpr const char* NO_VOLUME =
        "You are trying to get a non-existent volume. Play it first in order to assign a volume.";
    /// `getSoundPanning` of an id that is not playing.
    static constexpr const char* NO_PANNING =
        "You are trying to get a non-existent panning value. Play it first in order to assign a panning value.";

private:
    struct Record {
        audio::SoundChannelPtr channel;
        audio::SoundPtr sound;
        double volume = 1;
        double panning = 0;
        bool loop = false;
        /// Where the channel stood when paused; negative while not paused.
        double position = -1;
    };
    using RecordPtr = std::shared_ptr<Record>;

    /// Alive while the manager serves: end notices that outlive it find it gone.
    struct Token {};

    const RecordPtr& record(const std::string& id, const char* message) const;
    RecordPtr findRecord(const std::string& id) const;
    void own(const audio::SoundChannelPtr& channel);
    void release(const audio::SoundChannelPtr& channel);
    void channelEnded(audio::SoundChannel* channel);
    void dropRecord(const std::string& id);

    animation::Juggler& mClock;
    std::shared_ptr<Token> mToken = std::make_shared<Token>();
    bool mIsMuted = false;
    bool mDestroyed = false;
    std::map<std::string, audio::SoundPtr> mSounds;
    std::map<std::string, RecordPtr> mCurrPlayingSounds;
    /// Every channel started and not yet ended or stopped, tracked or not.
    std::vector<audio::SoundChannelPtr> mChannels;
    animation::CancellationScope mAnimations;
};
