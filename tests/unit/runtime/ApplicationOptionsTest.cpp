/*
 * Checks how a list of command line words becomes an ApplicationOptions value, and how bad words
 * are refused. parse() either returns the whole set, with defaults for what was not given, or
 * throws std::invalid_argument with a message that names the problem. Window sizes are judged by
 * the screen that would fit in them, not by their syntax alone.
 */
#include "platform/runtime/ApplicationOptions.h"

#include <gtest/gtest.h>

using runtime::ApplicationOptions;

TEST(ApplicationOptions, ReadsEveryOption)
{
    const auto o = ApplicationOptions::parse({"--headless", "--size", "540x960", "--device", "kindle", "--data-dir",
                                              "/tmp/x", "--script", "s.txt", "--frames", "12", "--trace", "--services",
                                              "fake", "--services-file", "outcomes.txt"});
    EXPECT_TRUE(o.headless);
    EXPECT_EQ(o.width, 540);
    EXPECT_EQ(o.height, 960);
    EXPECT_EQ(o.device, "kindle");
    EXPECT_EQ(o.dataDir, "/tmp/x");
    EXPECT_EQ(o.script, "s.txt");
    EXPECT_EQ(o.frames, 12u);
    EXPECT_TRUE(o.trace);
    EXPECT_EQ(o.services, ApplicationOptions::SERVICES_FAKE);
    EXPECT_EQ(o.servicesFile, "outcomes.txt");
    EXPECT_FALSE(o.help);
}

TEST(ApplicationOptions, DefaultsWithoutArguments)
{
    const auto o = ApplicationOptions::parse({});
    EXPECT_FALSE(o.headless);
    // Zero means that no size was given, and frames below uses it the same way. It can't be
    // mistaken for a user's value, because a given 0 is refused for both.
    EXPECT_EQ(o.width, 0);
    EXPECT_EQ(o.device, "desktop");
    EXPECT_EQ(o.applicationId, "talvoro");
    EXPECT_TRUE(o.dataDir.empty());
    EXPECT_EQ(o.frames, 0u);
    EXPECT_EQ(o.services, ApplicationOptions::SERVICES_PLATFORM);
}

TEST(ApplicationOptions, BadOptionsNameWhatIsWrong)
{
    struct Case {
        std::vector<std::string> args;
        const char* mentions;
    };
    // The size cases mark the limits from outside: 199 wide is too small where 200x250 passes in
    // the next test, and 4097 on either side is too large where 4096x4096 passes. 1x2000 has
    // plenty of height, but a screen one pixel wide could be only one pixel high. A file of
    // service outcomes is refused unless the fake services are chosen too.
    const Case cases[] = {
        {{"--size", "540"}, "--size"},
        {{"--size", "0x960"}, "--size"},
        {{"--size", "540x960x2"}, "--size"},
        {{"--size", "-540x960"}, "--size"},
        {{"--size"}, "--size"},
        {{"--device", "toaster"}, "toaster"},
        {{"--frames", "0"}, "--frames"},
        {{"--frames", "ten"}, "--frames"},
        {{"--data-dir", ""}, "--data-dir"},
        {{"--fullscreen"}, "--fullscreen"},
        {{"--script"}, "--script"},
        {{"--services", "mock"}, "mock"},
        {{"--services-file", "f.txt"}, "--services fake"},
        // Windows whose screen would be too small to show the game at all.
        {{"--size", "1x2000"}, "too small"},
        {{"--size", "1x16384"}, "too small"},
        {{"--size", "16384x1"}, "too small"},
        {{"--size", "199x300"}, "too small"},
        // Windows larger than any screen the game lays out for.
        {{"--size", "16384x16384"}, "too large"},
        {{"--size", "4097x5000"}, "too large"},
        {{"--size", "540x4097"}, "too large"},
    };
    for (const Case& c : cases) {
        try {
            ApplicationOptions::parse(c.args);
            // Reached only when parse() returns normally, so an accepted bad option fails here
            // instead of passing unnoticed.
            ADD_FAILURE() << "accepted " << c.args[0];
        } catch (const std::invalid_argument& e) {
            EXPECT_NE(std::string(e.what()).find(c.mentions), std::string::npos) << e.what();
        }
    }
}

TEST(ApplicationOptions, AnyWindowWithRoomForASupportedScreenIsAccepted)
{
    // Landscape and very tall windows show the screen with bars beside it.
    for (const char* size : {"200x250", "900x600", "900x700", "300x3000", "640x800", "540x960", "4096x4096"})
        EXPECT_NO_THROW(ApplicationOptions::parse({"--size", size})) << size;
    // The refusal says what the game needs.
    try {
        // The message must give both limits of the screen's shape, 4:5 and 9:16, so that a user
        // can pick a valid size from it.
        ApplicationOptions::parse({"--size", "1x2000"});
        ADD_FAILURE();
    } catch (const std::invalid_argument& e) {
        EXPECT_NE(std::string(e.what()).find("4:5"), std::string::npos) << e.what();
        EXPECT_NE(std::string(e.what()).find("9:16"), std::string::npos) << e.what();
    }
    EXPECT_NE(ApplicationOptions::usage().find("9:16"), std::string::npos);
}
