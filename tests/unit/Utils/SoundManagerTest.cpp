/*
 * Runs SoundManager on a silent device and a juggler whose times are moved by hand, so that
 * playback, looping, pausing and fading can be checked without real audio. Two clocks are
 * involved: the device counts milliseconds of sound, the juggler seconds of volume animation. A
 * channel's end reaches the manager in two steps, since advance() notices it and poll() delivers
 * it, and several tests act between the two. The device also keeps a list of the channels it
 * started, in order, which shows whether a sound was started again or merely kept.
 */
#include "Utils/SoundManager.h"

#include "platform/animation/Juggler.h"
#include "platform/audio/SilentChannel.h"
#include "platform/audio/SilentDevice.h"
#include "platform/display/DisplayHost.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

class SoundManagerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The manager gets the fixture's own juggler, so volume tweens move only when a test
        // advances mClock.
        mManager = std::make_unique<SoundManager>(mClock);
        mManager->addSound("menu_sound", mDevice.makeSound(1000));
        mManager->addSound("music_1", mDevice.makeSound(4000));
    }

    /// Lets sound time pass and delivers the end notices, as a frame does.
    void play(double ms)
    {
        // The order matters: poll() can deliver only the ends that advance() has already noticed.
        // Tests that need a pending notice call the two separately.
        mDevice.advance(ms);
        mDevice.poll();
    }

    /// The channels of the device that still play.
    int playing() const { return mDevice.playingChannels(); }
    /// The n-th channel the device started.
    audio::SilentChannel& started(std::size_t n) { return *mDevice.started().at(n); }

    // Members are destroyed in reverse order, so the manager goes first, while the device and the
    // clock it uses still exist.
    audio::SilentDevice mDevice;
    animation::Juggler mClock;
    std::unique_ptr<SoundManager> mManager;
};

TEST_F(SoundManagerTest, MisuseThrowsTheFixedMessages)
{
    SoundManager& m = *mManager;
    struct Case {
        std::function<void()> call;
        std::string message;
    };
    // The ids differ on purpose: "nope" was never added, while "menu_sound" is added but has not
    // been played. The expected text with the space before the closing bracket is spelled out
    // once, and the next row checks that notPlayingMessage() builds the same kind of message.
    const std::vector<Case> cases = {
        {[&] { m.removeSound("nope"); }, SoundManager::REMOVE_NOT_ADDED},
        {[&] { m.playSound("nope", 0.75); }, SoundManager::PLAY_NOT_ADDED},
        {[&] { m.setVolume("menu_sound", 0.5); }, "This sound (id = menu_sound ) is not currently playing"},
        {[&] { m.tweenVolume("menu_sound", 0.5); }, SoundManager::notPlayingMessage("menu_sound")},
        {[&] { m.getSoundChannel("menu_sound"); }, SoundManager::NO_CHANNEL},
        {[&] { m.getSoundTransform("menu_sound"); }, SoundManager::NO_TRANSFORM},
        {[&] { m.getSoundVolume("menu_sound"); }, SoundManager::NO_VOLUME},
        {[&] { m.getSoundPanning("menu_sound"); }, SoundManager::NO_PANNING},
    };
    for (const Case& c : cases) {
        // Only std::logic_error is caught here; another exception type leaves the loop and fails
        // the test.
        try {
            c.call();
            ADD_FAILURE() << "no error for " << c.message;
        } catch (const std::logic_error& error) {
            EXPECT_EQ(error.what(), c.message);
        }
    }
    EXPECT_NO_THROW(m.stopSound("menu_sound")) << "stopping an id that does not play does nothing";
}

TEST_F(SoundManagerTest, PlaysWithTheRequestedVolumeAndPanning)
{
    mManager->playSound("menu_sound", 0.75, 0, -0.5);
    ASSERT_EQ(mDevice.started().size(), 1u);
    EXPECT_DOUBLE_EQ(started(0).volume(), 0.75);
    EXPECT_DOUBLE_EQ(started(0).pan(), -0.5);
    EXPECT_TRUE(mManager->soundIsPlaying("menu_sound"));
    EXPECT_DOUBLE_EQ(mManager->getSoundVolume("menu_sound"), 0.75);
    EXPECT_DOUBLE_EQ(mManager->getSoundPanning("menu_sound"), -0.5);

    // The sound lasts 1000 ms, so this reaches its end exactly and delivers the notice that clears
    // the record.
    play(1000);
    EXPECT_FALSE(mManager->soundIsPlaying("menu_sound")) << "a one-shot's record ends with it";
}

TEST_F(SoundManagerTest, RepetitionsArePlayedByTheChannel)
{
    // Two repetitions come on top of the first pass: 3 x 1000 ms = 3000 ms. At 2500 ms the third
    // pass is under way, and 500 ms later the sound is over, still on its first channel.
    mManager->playSound("menu_sound", 1, 2);
    EXPECT_EQ(started(0).loops(), 2);
    play(2500);
    EXPECT_TRUE(mManager->soundIsPlaying("menu_sound"));
    play(500);
    EXPECT_FALSE(mManager->soundIsPlaying("menu_sound"));
    EXPECT_EQ(mDevice.started().size(), 1u);
}

TEST_F(SoundManagerTest, APlayOfAPlayingIdTracksOnlyTheLatest)
{
    mManager->playSound("menu_sound", 0.5);
    // The first play covers 0 to 1000 ms of device time and the second starts at 400. Stopping the
    // id reaches the second channel alone, so the first sounds on until the later 600 ms complete
    // its 1000.
    play(400);
    mManager->playSound("menu_sound", 0.6);
    EXPECT_EQ(playing(), 2) << "both are heard";

    mManager->muteAll();
    EXPECT_DOUBLE_EQ(started(0).volume(), 0.5) << "the first play is out of reach";
    EXPECT_DOUBLE_EQ(started(1).volume(), 0);

    mManager->stopSound("menu_sound");
    EXPECT_TRUE(started(0).isPlaying());
    EXPECT_FALSE(started(1).isPlaying());
    play(600);
    EXPECT_EQ(playing(), 0);
    EXPECT_FALSE(mManager->soundIsPlaying("menu_sound"));
}

TEST_F(SoundManagerTest, ALoopStartsAgainUnderTheMuteStateOfThatMoment)
{
    mManager->playSound("music_1", 0.8, -1);
    EXPECT_EQ(started(0).loops(), 0) << "a loop is played once and started again by the manager";
    // The end notice delivered by poll() is what makes the manager start a second channel at
    // position 0, with the volume kept in the record.
    play(4000);
    ASSERT_EQ(mDevice.started().size(), 2u);
    EXPECT_DOUBLE_EQ(started(1).volume(), 0.8);
    EXPECT_DOUBLE_EQ(started(1).startMs(), 0);

    mManager->muteAll();
    play(4000);
    ASSERT_EQ(mDevice.started().size(), 3u);
    EXPECT_DOUBLE_EQ(started(2).volume(), 0) << "restarted silent while muted";
    // The record keeps the requested volume while the channel is silent, which is what lets
    // unmuting restore 0.8.
    EXPECT_DOUBLE_EQ(mManager->getSoundVolume("music_1"), 0.8);

    mManager->muteAll(false);
    EXPECT_DOUBLE_EQ(started(2).volume(), 0.8);
    EXPECT_FALSE(mManager->isMuted());
}

TEST_F(SoundManagerTest, APlayWhileMutedBecomesAudibleWhenUnmuted)
{
    mManager->muteAll(true);
    mManager->playSound("menu_sound", 0.55);
    // A sound started under mute still takes a channel, at volume 0. Its requested 0.55 lives in
    // the record until unmuting applies it.
    EXPECT_DOUBLE_EQ(started(0).volume(), 0);
    EXPECT_DOUBLE_EQ(mManager->getSoundVolume("menu_sound"), 0.55);
    mManager->muteAll(false);
    EXPECT_DOUBLE_EQ(started(0).volume(), 0.55);
}

TEST_F(SoundManagerTest, PauseAndResumeContinueWhereEachSoundStood)
{
    mManager->playSound("music_1", 0.7, -1, 0.25);
    mManager->playSound("menu_sound", 0.5);
    // Both sounds stand at 300 ms when paused. The 10000 ms that follow must not move these
    // positions, because pausing stops the channels and keeps only the records.
    play(300);
    mManager->pauseAll();
    EXPECT_EQ(playing(), 0);
    EXPECT_TRUE(mManager->soundIsPlaying("music_1")) << "paused records stay";
    play(10000);

    mManager->resumeAll();
    ASSERT_EQ(mDevice.started().size(), 4u);
    // Resuming opens new channels, which therefore follow the first two in the device's list. Both
    // start at 300, so the check does not depend on which sound is resumed first.
    for (std::size_t n : {2u, 3u}) {
        EXPECT_DOUBLE_EQ(started(n).startMs(), 300);
        EXPECT_EQ(started(n).loops(), 0);
    }
    EXPECT_EQ(playing(), 2);

    // From 300 ms, 3700 more complete the 4000 ms loop, while the one-shot needed just 700. The
    // restart must begin at 0, not at the resume position, and keep volume and panning.
    play(3700); // the loop reaches its end and starts again from the beginning
    EXPECT_TRUE(mManager->soundIsPlaying("music_1"));
    EXPECT_FALSE(mManager->soundIsPlaying("menu_sound"));
    const audio::SilentChannel& restarted = *mDevice.started().back();
    EXPECT_DOUBLE_EQ(restarted.startMs(), 0);
    EXPECT_DOUBLE_EQ(restarted.volume(), 0.7);
    EXPECT_DOUBLE_EQ(restarted.pan(), 0.25);
}

TEST_F(SoundManagerTest, ResumeLeavesSoundsPlayedSinceThePauseAlone)
{
    mManager->playSound("music_1", 1, -1);
    mManager->pauseAll();
    mManager->playSound("menu_sound", 1);
    // One channel is started for the paused music, and the effect keeps its own, which makes two.
    // Restarting each record regardless of its state would give three.
    mManager->resumeAll();
    EXPECT_EQ(playing(), 2) << "the effect played during the pause is not started twice";
}

TEST_F(SoundManagerTest, ResumeWithoutAFreeChannelDropsTheRecord)
{
    mManager->playSound("music_1", 1, -1);
    mManager->pauseAll();
    // A limit of 0 makes the device refuse any new channel. A record kept without one would report
    // the sound as playing although nothing could be heard or would ever end.
    mDevice.setChannelLimit(0);
    mManager->resumeAll();
    EXPECT_FALSE(mManager->soundIsPlaying("music_1"));

    mManager->playSound("menu_sound", 1);
    EXPECT_FALSE(mManager->soundIsPlaying("menu_sound")) << "no channel: nothing recorded, no error";
}

TEST_F(SoundManagerTest, AnEndNoticeForAChannelNoLongerOwnedIsDropped)
{
    mManager->playSound("music_1", 1, -1);
    // The loop's end is pending when the pause replaces its channel state. The notice must be
    // matched against the channel the record owns at delivery; otherwise the loop would start
    // during the pause and once more on resuming.
    mDevice.advance(4000); // the end is noticed, not yet delivered
    mManager->pauseAll();
    mDevice.poll();
    EXPECT_EQ(playing(), 0) << "the old channel's notice does not start the loop during the pause";
    mManager->resumeAll();
    EXPECT_EQ(playing(), 1);
    EXPECT_EQ(mDevice.started().size(), 2u);
}

TEST_F(SoundManagerTest, RemovingAPlayingLoopStopsIt)
{
    mManager->playSound("music_1", 1, -1);
    // Removal has to end the playback as well as forget the sound, since a loop left behind would
    // need the removed sound for its next start.
    mManager->removeSound("music_1");
    EXPECT_EQ(playing(), 0);
    EXPECT_FALSE(mManager->soundIsPlaying("music_1"));
    EXPECT_FALSE(mManager->soundIsAdded("music_1"));
    EXPECT_THROW(mManager->playSound("music_1", 1), std::logic_error);
}

TEST_F(SoundManagerTest, ReplacingASoundKeepsThePlaybackUnderWay)
{
    mManager->playSound("menu_sound", 1);
    // Adding under an existing id swaps the stored sound but leaves the channel alone: after 500
    // ms the first play is still inside its 1000. The next play lasts 250 ms, so 300 are enough to
    // end it.
    mManager->addSound("menu_sound", mDevice.makeSound(250));
    play(500);
    EXPECT_TRUE(started(0).isPlaying());
    mManager->playSound("menu_sound", 1);
    play(300);
    EXPECT_FALSE(started(1).isPlaying()) << "the next play uses the new, shorter sound";
}

TEST_F(SoundManagerTest, DestroyStopsEveryChannelItStarted)
{
    mManager->playSound("menu_sound", 1);
    play(400);
    mManager->playSound("menu_sound", 1); // the first play is no longer tracked and plays on
    mManager->playSound("music_1", 1, -1);
    mDevice.advance(600);                 // the first play's end is noticed, not yet delivered
    mManager->playSound("menu_sound", 1); // now the second is no longer tracked
    // By now the device has started four channels. The first has finished after 400 + 600 = 1000
    // ms; the second "menu_sound", the music and the third "menu_sound" still play. The second is
    // no longer reachable by id, so destroy() has to know more than the current records.
    ASSERT_EQ(playing(), 3);

    mManager->destroy();
    EXPECT_EQ(playing(), 0);
    EXPECT_FALSE(mManager->soundIsAdded("menu_sound"));
    EXPECT_FALSE(mManager->soundIsPlaying("music_1"));
    EXPECT_NO_THROW(mManager->destroy());
    // After destroy() an id that is no longer added is ignored, unlike on a live manager, where
    // the same call throws. A second destroy() is harmless too.
    EXPECT_NO_THROW(mManager->playSound("menu_sound", 0.75)) << "a late tap's sound plays nothing";
    EXPECT_EQ(playing(), 0);

    mManager.reset();
    mDevice.poll(); // the notice arrives after the manager is gone
    EXPECT_EQ(mDevice.started().size(), 4u) << "nothing was started by a late notice";
}

TEST_F(SoundManagerTest, AManagerGoneBeforeItsEndNoticesIsNotCalled)
{
    mManager->playSound("music_1", 1, -1);
    // The notice is pending when the manager is destroyed. Delivering it must neither call into
    // the dead object nor start the loop again, so the count stays at one channel.
    mDevice.advance(4000);
    mManager.reset();
    mDevice.poll();
    EXPECT_EQ(mDevice.started().size(), 1u);
}

TEST_F(SoundManagerTest, VolumesFollowTheirRecord)
{
    mManager->playSound("music_1", 1, -1);
    // The fade goes from 1 to 0.2 in 2 seconds, hence 1 - 0.8 / 2 = 0.6 halfway. Muting does not
    // stop it: the record goes on to 0.2 while the channel is held at 0.
    mManager->tweenVolume("music_1", 0.2, 2);
    mClock.advanceTime(1);
    EXPECT_NEAR(started(0).volume(), 0.6, 1e-9);
    mManager->muteAll();
    mClock.advanceTime(1);
    EXPECT_DOUBLE_EQ(started(0).volume(), 0) << "the channel stays silent while muted";
    EXPECT_NEAR(mManager->getSoundVolume("music_1"), 0.2, 1e-9);

    mManager->setVolume("music_1", 0.9);
    EXPECT_DOUBLE_EQ(started(0).volume(), 0.9) << "set at once, also while muted";

    mManager->playSound("menu_sound", 0.3);
    // The global volume replaces each playing sound's volume instead of scaling it: 0.3 and 0.9
    // both become 0.4.
    mManager->setGlobalVolume(0.4);
    EXPECT_DOUBLE_EQ(mManager->getSoundTransform("menu_sound").volume, 0.4);
    EXPECT_DOUBLE_EQ(mManager->getSoundVolume("music_1"), 0.4);
    EXPECT_EQ(mManager->getSoundChannel("music_1").get(), &started(0));
}

TEST_F(SoundManagerTest, CrossFadeSwapsTwoSounds)
{
    mManager->addSound("music_2", mDevice.makeSound(4000));
    mManager->playSound("music_1", 1, -1);
    // The incoming sound starts at volume 0 and rises to 0.8 while the outgoing one falls from 1
    // to 0 over 2 seconds, giving 0.4 and 0.5 halfway. At the end the outgoing sound is stopped,
    // not left playing silently.
    mManager->crossFade("music_1", "music_2", 2, 0.8, -1);
    ASSERT_TRUE(mManager->soundIsPlaying("music_2"));
    EXPECT_DOUBLE_EQ(started(1).volume(), 0);

    mClock.advanceTime(1);
    EXPECT_NEAR(started(0).volume(), 0.5, 1e-9);
    EXPECT_NEAR(started(1).volume(), 0.4, 1e-9);
    mClock.advanceTime(1);
    EXPECT_FALSE(mManager->soundIsPlaying("music_1"));
    EXPECT_NEAR(mManager->getSoundVolume("music_2"), 0.8, 1e-9);
}

TEST_F(SoundManagerTest, NoVolumeAnimationRunsOnADestroyedManager)
{
    mManager->playSound("music_1", 1, -1);
    mManager->addSound("music_2", mDevice.makeSound(4000));
    mManager->crossFade("music_1", "music_2");
    // The fixture's clock outlives the manager, so the two fades must not touch the manager's
    // records when time moves on.
    mManager.reset();
    EXPECT_NO_THROW(mClock.advanceTime(5));
}

} // namespace

namespace {

// A manager built without a clock puts its tweens on the display host's shared juggler. Advancing
// that one by 1 of 2 seconds takes the volume from 1 to 0.5.
TEST(SoundManagerClockTest, VolumeAnimationsRunOnTheSharedClockByDefault)
{
    audio::SilentDevice device;
    SoundManager manager;
    manager.addSound("menu_music", device.makeSound(4000));
    manager.playSound("menu_music", 1, -1);
    manager.tweenVolume("menu_music", 0, 2);
    display::DisplayHost::sharedJuggler().advanceTime(1);
    EXPECT_NEAR(manager.getSoundVolume("menu_music"), 0.5, 1e-9);
}

} // namespace
