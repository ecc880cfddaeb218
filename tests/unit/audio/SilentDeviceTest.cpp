/*
 * Drives a simulated audio device by hand: a test makes a sound of a given length in milliseconds,
 * plays it to get a channel, moves time on with advance and then reads the channel's position and
 * playing state. Reaching the end in advance only stops the channel; the completion callback waits
 * for poll, so a test that counts completions calls advance first and poll after it.
 */
#include "platform/audio/SilentDevice.h"
#include "platform/audio/SilentChannel.h"

#include <gtest/gtest.h>

using audio::SilentDevice;

TEST(SilentDevice, CompletesOnlyWhenPolledAfterTheEnd)
{
    SilentDevice device;
    // The play starts at 250 of 1000 ms, so 500 ms more gives 750 and a further 300 ms passes the
    // end.
    const auto channel = device.makeSound(1000)->play(250, 0, 0.5, 0);
    int completions = 0;
    channel->onComplete([&] { ++completions; });
    device.advance(500);
    EXPECT_DOUBLE_EQ(channel->position(), 750);
    device.advance(300);
    EXPECT_FALSE(channel->isPlaying());
    EXPECT_EQ(completions, 0) << "not before poll";
    device.poll();
    device.poll();
    EXPECT_EQ(completions, 1);
}

TEST(SilentDevice, LoopsRepeatFromTheStartPosition)
{
    SilentDevice device;
    const auto channel = device.makeSound(100)->play(40, 2);
    device.advance(60 + 30); // first play ends at 100, second run is 30 ms in
    EXPECT_DOUBLE_EQ(channel->position(), 70);
    // From 70, 30 ms ends the second run and 59 ms takes the third from 40 to 99.
    device.advance(30 + 59);
    EXPECT_TRUE(channel->isPlaying()) << "1 ms before the end of the third play";
    device.advance(1);
    EXPECT_FALSE(channel->isPlaying());
}

TEST(SilentDevice, PausedAndStoppedChannelsStandStill)
{
    SilentDevice device;
    const auto sound = device.makeSound(100);
    const auto paused = sound->play();
    const auto stopped = sound->play();
    int completions = 0;
    stopped->onComplete([&] { ++completions; });
    paused->pause();
    stopped->stop();
    device.advance(500);
    device.poll();
    EXPECT_DOUBLE_EQ(paused->position(), 0);
    EXPECT_TRUE(paused->isPlaying());
    EXPECT_EQ(completions, 0);
    paused->resume();
    device.advance(10);
    EXPECT_DOUBLE_EQ(paused->position(), 10);
}

TEST(SilentDevice, AFullDeviceGivesNoChannel)
{
    SilentDevice device;
    device.setChannelLimit(2);
    const auto sound = device.makeSound(100);
    const auto a = sound->play();
    const auto b = sound->play();
    EXPECT_EQ(sound->play(), nullptr);
    a->stop();
    EXPECT_NE(sound->play(), nullptr);
    // The refused play is not listed: two at first and one after the stop.
    EXPECT_EQ(device.started().size(), 3u);
}
