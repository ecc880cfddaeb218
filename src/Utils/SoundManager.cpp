#include "Utils/SoundManager.h"

#include "platform/animation/Juggler.h"
#include "platform/audio/AudioDevice.h"
#include "platform/display/DisplayHost.h"

#include <algorithm>
#include <stdexcept>

SoundManager::SoundManager() : SoundManager(display::DisplayHost::sharedJuggler()) {}

SoundManager::SoundManager(animation::Juggler& clock) : mClock(clock) {}

SoundManager::~SoundManager() { destroy(); }

void SoundManager::useAmbientPlayback(audio::AudioDevice& device) { device.setAmbient(); }

std::string SoundManager::notPlayingMessage(const std::string& id)
{
    return std::string(NOT_PLAYING_START) + id + NOT_PLAYING_END;
}

// --- Registry ----------------------------------------------------------------------------------

void SoundManager::addSound(const std::string& id, audio::SoundPtr sound) { mSounds[id] = std::move(sound); }

void SoundManager::removeSound(const std::string& id)
{
    const auto found = mSounds.find(id);
    if (found == mSounds.end())
        throw std::logic_error(REMOVE_NOT_ADDED);
    mSounds.erase(found);
    stopSound(id);
}

bool SoundManager::soundIsAdded(const std::string& id) const { return mSounds.count(id) != 0; }

bool SoundManager::soundIsPlaying(const std::string& id) const { return mCurrPlayingSounds.count(id) != 0; }

// --- Channels ----------------------------------------------------------------------------------

/*
 * Every channel the manager starts is kept in mChannels until it ends or the manager stops it, so
 * that `destroy` can stop all of them, also the ones an id's later play took the record from.
 * An end notice is acted on only for a channel still kept there: a notice for a channel that was
 * stopped, paused, or started by a manager that has been destroyed is dropped. The notice holds
 * the manager's token weakly, so it never reaches a destroyed manager.
 */
void SoundManager::own(const audio::SoundChannelPtr& channel)
{
    mChannels.push_back(channel);
    std::weak_ptr<Token> token = mToken;
    audio::SoundChannel* raw = channel.get();
    channel->onComplete([this, token, raw] {
        if (token.lock())
            channelEnded(raw);
    });
}

void SoundManager::release(const audio::SoundChannelPtr& channel)
{
    channel->onComplete({});
    channel->stop();
    mChannels.erase(std::remove(mChannels.begin(), mChannels.end(), channel), mChannels.end());
}

void SoundManager::channelEnded(audio::SoundChannel* channel)
{
    const auto owned = std::find_if(mChannels.begin(), mChannels.end(),
                                    [channel](const audio::SoundChannelPtr& c) { return c.get() == channel; });
    if (owned == mChannels.end())
        return;
    // Keep the channel alive until this notice is handled: the device may hold it no longer.
    const audio::SoundChannelPtr ended = *owned;
    mChannels.erase(owned);
    ended->onComplete({});

    const auto tracked = std::find_if(mCurrPlayingSounds.begin(), mCurrPlayingSounds.end(),
                                      [&ended](const auto& entry) { return entry.second->channel == ended; });
    if (tracked == mCurrPlayingSounds.end())
        return;
    const std::string id = tracked->first;
    const Record finished = *tracked->second;
    mCurrPlayingSounds.erase(tracked);
    // A loop starts again from the beginning as a new play, under the mute state of this moment.
    if (finished.loop && soundIsAdded(id))
        playSound(id, finished.volume, -1, finished.panning);
}

SoundManager::RecordPtr SoundManager::findRecord(const std::string& id) const
{
    const auto found = mCurrPlayingSounds.find(id);
    return found == mCurrPlayingSounds.end() ? nullptr : found->second;
}

const SoundManager::RecordPtr& SoundManager::record(const std::string& id, const char* message) const
{
    const auto found = mCurrPlayingSounds.find(id);
    if (found == mCurrPlayingSounds.end())
        throw std::logic_error(message);
    return found->second;
}

void SoundManager::dropRecord(const std::string& id)
{
    const RecordPtr found = findRecord(id);
    if (!found)
        return;
    mCurrPlayingSounds.erase(id);
    release(found->channel);
}

// --- Playing -----------------------------------------------------------------------------------

void SoundManager::playSound(const std::string& id, double volume, int repetitions, double panning)
{
    if (mDestroyed)
        return;
    const auto found = mSounds.find(id);
    if (found == mSounds.end())
        throw std::logic_error(PLAY_NOT_ADDED);
    const bool loop = repetitions < 0;
    const audio::SoundPtr sound = found->second;
    audio::SoundChannelPtr channel = sound->play(0, loop ? 0 : repetitions, mIsMuted ? 0 : volume, panning);
    if (!channel)
        return;
    own(channel);
    // An earlier record's channel plays on to its end untracked (it stays owned for `destroy`).
    mCurrPlayingSounds[id] = std::make_shared<Record>(Record{channel, sound, volume, panning, loop});
}

void SoundManager::stopSound(const std::string& id) { dropRecord(id); }

void SoundManager::pauseAll()
{
    for (const auto& [id, record] : mCurrPlayingSounds) {
        if (record->position >= 0)
            continue;
        record->position = record->channel->position();
        release(record->channel);
    }
}

void SoundManager::resumeAll()
{
    // Only records that `pauseAll` stopped start again: a sound played since then is playing.
    std::vector<std::string> ids;
    for (const auto& [id, record] : mCurrPlayingSounds)
        if (record->position >= 0)
            ids.push_back(id);
    for (const std::string& id : ids) {
        const RecordPtr paused = findRecord(id);
        if (!paused)
            continue;
        const audio::SoundChannelPtr stopped = paused->channel;
        audio::SoundChannelPtr channel = paused->sound->play(paused->position, 0, stopped->volume(), stopped->pan());
        if (!channel) {
            mCurrPlayingSounds.erase(id);
            continue;
        }
        own(channel);
        paused->channel = channel;
        paused->position = -1;
    }
}

void SoundManager::muteAll(bool mute)
{
    for (const auto& [id, record] : mCurrPlayingSounds)
        record->channel->setVolume(mute ? 0 : record->volume);
    mIsMuted = mute;
}

void SoundManager::destroy()
{
    mDestroyed = true;
    mAnimations.cancelAll();
    mSounds.clear();
    const std::vector<audio::SoundChannelPtr> channels = mChannels;
    for (const audio::SoundChannelPtr& channel : channels)
        release(channel);
    mCurrPlayingSounds.clear();
}

// --- Volumes -----------------------------------------------------------------------------------

void SoundManager::setVolume(const std::string& id, double volume)
{
    const RecordPtr& playing = record(id, notPlayingMessage(id).c_str());
    playing->channel->setVolume(volume);
    playing->volume = volume;
}

void SoundManager::tweenVolume(const std::string& id, double volume, double duration)
{
    const RecordPtr& playing = record(id, notPlayingMessage(id).c_str());
    // The tween follows this record; it stops by itself once the record is dropped.
    std::weak_ptr<Record> target = playing;
    auto tween = std::make_shared<animation::Tween>(playing, duration);
    tween->animate(
        [target] {
            const RecordPtr r = target.lock();
            return r ? r->volume : 0.0;
        },
        [this, target](double value) {
            const RecordPtr r = target.lock();
            if (!r)
                return;
            r->volume = value;
            if (!mIsMuted)
                r->channel->setVolume(value);
        },
        volume);
    mClock.add(mAnimations.add(tween));
}

void SoundManager::crossFade(const std::string& fadeOutId, const std::string& fadeInId, double duration,
                             double fadeInVolume, int fadeInRepetitions)
{
    if (!soundIsPlaying(fadeInId))
        playSound(fadeInId, 0, fadeInRepetitions);
    tweenVolume(fadeOutId, 0, duration);
    tweenVolume(fadeInId, fadeInVolume, duration);
    mClock.add(mAnimations.add(
        std::make_shared<animation::DelayedCall>([this, fadeOutId] { stopSound(fadeOutId); }, duration)));
}

void SoundManager::setGlobalVolume(double volume)
{
    for (const auto& [id, record] : mCurrPlayingSounds) {
        record->channel->setVolume(volume);
        record->volume = volume;
    }
}

audio::SoundChannelPtr SoundManager::getSoundChannel(const std::string& id) const
{
    return record(id, NO_CHANNEL)->channel;
}

SoundManager::SoundTransform SoundManager::getSoundTransform(const std::string& id) const
{
    const RecordPtr& playing = record(id, NO_TRANSFORM);
    return {playing->channel->volume(), playing->channel->pan()};
}

double SoundManager::getSoundVolume(const std::string& id) const { return record(id, NO_VOLUME)->volume; }

double SoundManager::getSoundPanning(const std::string& id) const { return record(id, NO_PANNING)->panning; }
