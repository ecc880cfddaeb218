/*
 * Feeds PlatformDetection with operating-system strings, device names, models and manufacturer
 * names, and compares the platform, device and low-memory facts it derives. Detection gets its
 * input as plain arguments, so tables of strings can stand for devices. DeviceCapabilities differs
 * in that it holds static values shared by the whole process, which a test changes and has to put
 * back with reset().
 */
#include "Utils/PlatformDetection.h"
#include "Utils/DeviceCapabilities.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

TEST(PlatformDetectionTest, OperatingSystemString)
{
    struct Case {
        std::string os;
        std::string platform;
        std::string device;
        bool lowMemory;
    };
    // Matching takes the first entry found as a substring, so longer names have to be tried before
    // their prefixes: "iPhone1,1" also contains "iPhone1" and "iPhone", yet must come out whole
    // and with low memory, while "iPhone5,2" falls through to plain "iPhone". A string with
    // "Linux" is Android even if an iPhone name follows. Case and spacing count: "linux" and a
    // doubled space in "iPhone  OS" give unknown.
    const std::vector<Case> cases = {
        {"Linux 3.4.0-perf", "Android", "unknown", false},
        {"Linux", "Android", "unknown", false},
        {"Linux iPhone OS iPhone1,1", "Android", "unknown", false},
        {"iPhone OS 6.1.3 iPhone5,2", "Apple", "iPhone", false},
        {"iPhone OS 3.1 iPhone1,1", "Apple", "iPhone1,1", true},
        {"iPhone OS 3.1 iPhone1,2", "Apple", "iPhone1", false},
        {"iPhone OS 4.2 iPhone2,1", "Apple", "iPhone2", false},
        {"iPhone OS 5.1 iPad1,1", "Apple", "iPad1", true},
        {"iPhone OS 9.0 iPad13,4", "Apple", "iPad1", true}, // a substring test, in list order
        {"iPhone OS 6.0 iPad3,4", "Apple", "iPad3", false},
        {"iPhone OS 4.1 iPod2,1", "Apple", "iPod2,1", true},
        {"iPhone OS 4.1 iPod4,1", "Apple", "iPod4,1", true},
        {"iPhone OS 6.1 iPod5,1", "Apple", "iPod", false},
        {"iPhone OS 6.1 AppleTV2,1", "Apple", "unknown", false},
        {"iPhone OS 6.1", "Apple", "unknown", false},
        {"iPhone OS", "Apple", "unknown", false},
        {"iPhone  OS 6.1 iPhone1,1", "unknown", "unknown", false},
        {"Mac OS 10.8", "unknown", "unknown", false},
        {"Windows 7", "unknown", "unknown", false},
        {"linux 5.10", "unknown", "unknown", false},
        {"", "unknown", "unknown", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.os);
        const PlatformDetection::Platform found = PlatformDetection::detect(c.os);
        EXPECT_EQ(found.platform, c.platform);
        EXPECT_EQ(found.deviceId, c.device);
        EXPECT_EQ(found.lowMemory, c.lowMemory);
    }
}

TEST(PlatformDetectionTest, DeviceProperties)
{
    struct Case {
        std::optional<std::string> name;
        std::optional<std::string> model;
        bool kindle;
        bool nook;
    };
    // Both flags are worked out independently, as the last row shows by setting the two together.
    // The name decides the Kindle flag and the model the Nook one. "WF" obeys the same position
    // limit as "KF". Names shorter than the searched positions, such as "K" or "", and absent
    // values must simply give false.
    const std::vector<Case> cases = {
        {"Kindle Fire", "Kindle Fire", true, false},
        {"blaze", "", true, false},
        {"KFOTE", "", true, false},
        {"WFJWAE", "", true, false},
        {"KFJWI", "", true, false},   // "KF" at the first character
        {"aKFx", "", true, false},    // at the second
        {"abKFzzz", "", true, false}, // at the third
        {"abcKF", "", false, false},  // only at the fourth
        {"xyzWF", "", false, false},
        {"kfote", "", false, false},
        {"K", "", false, false},
        {"", "", false, false},
        {std::nullopt, std::nullopt, false, false},
        {"zeus", "NOOKcolor", false, true},
        {"zeus", "BNRV200", false, true},
        {"zeus", "NOOKcolour", false, false},
        {"KFTTE", "NOOKcolor", true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name.value_or("(none)") + " / " + c.model.value_or("(none)"));
        const PlatformDetection::DeviceFacts facts = PlatformDetection::fromDeviceProperties(c.name, c.model);
        EXPECT_EQ(facts.isKindle, c.kindle);
        EXPECT_EQ(facts.isNookColor, c.nook);
        // Low memory follows the Nook flag alone; a Kindle by itself does not set it.
        EXPECT_EQ(facts.lowMemory, c.nook);
    }
}

TEST(PlatformDetectionTest, ManufacturerNamesIOS)
{
    EXPECT_TRUE(PlatformDetection::isIOSManufacturer("Adobe iOS"));
    EXPECT_FALSE(PlatformDetection::isIOSManufacturer("Android Linux"));
    // The comparison is case-sensitive.
    EXPECT_FALSE(PlatformDetection::isIOSManufacturer("ios"));
}

TEST(PlatformDetectionTest, DeviceCapabilitiesStartAsAnUnidentifiedDevice)
{
    // Values are set away from the unidentified state first, so that the checks after reset()
    // cannot pass on flags nobody touched.
    DeviceCapabilities::setDpi(320);
    DeviceCapabilities::setDeviceFlags(true, true);
    EXPECT_EQ(DeviceCapabilities::dpi(), 320);
    EXPECT_TRUE(DeviceCapabilities::isKindle());
    DeviceCapabilities::reset();
    EXPECT_EQ(DeviceCapabilities::dpi(), DeviceCapabilities::DEFAULT_DPI);
    EXPECT_FALSE(DeviceCapabilities::isKindle());
    EXPECT_FALSE(DeviceCapabilities::isNookColor());
}

} // namespace
