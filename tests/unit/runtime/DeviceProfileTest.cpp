/*
 * Checks the device profiles that decide what the application reports about its system, and that
 * an application built for a device passes those values on. DeviceProfile::named() looks a profile
 * up by name and throws for an unknown one. The mobile profiles carry fixed values, while the
 * desktop one leaves the DPI open for the application to settle when it runs.
 */
#include "HeadlessApp.h"

#include "platform/runtime/DeviceProfile.h"

#include <gtest/gtest.h>

using runtime::DeviceProfile;

TEST(DeviceProfile, MobileProfilesReportWhatThoseDevicesReport)
{
    struct Case {
        const char* name;
        const char* os;
        const char* manufacturerContains;
        const char* versionPrefix;
        bool backKey;
        const char* productName; // nullptr: no device-properties service
        const char* productModel;
    };
    const Case cases[] = {
        {"android", "Linux 3.4.0-perf", "Android Linux", "AND", true, "occam", "Nexus 4"},
        {"kindle", "Linux 3.4.0-perf", "Android Linux", "AND", true, "KFTTE", "KFTT"},
        {"nook", "Linux 3.4.0-perf", "Android Linux", "AND", true, "zoom2", "NOOKcolor"},
        {"ios", "iPhone OS 6.1.3 iPhone5,2", "iOS", "IOS", false, nullptr, nullptr},
    };
    for (const Case& c : cases) {
        const DeviceProfile p = DeviceProfile::named(c.name);
        EXPECT_EQ(p.name, c.name);
        EXPECT_EQ(p.os, c.os) << c.name;
        EXPECT_NE(p.manufacturer.find(c.manufacturerContains), std::string::npos) << c.name;
        EXPECT_EQ(p.version.substr(0, 3), c.versionPrefix) << c.name;
        EXPECT_EQ(p.hasBackKey, c.backKey) << c.name;
        EXPECT_GT(p.dpi, 0) << c.name;
        // This stops the test on a mismatch, because the checks below read through the optional,
        // which must hold a value by then.
        ASSERT_EQ(p.properties.has_value(), c.productName != nullptr) << c.name;
        if (c.productName) {
            EXPECT_EQ(p.properties->productName, c.productName);
            EXPECT_EQ(p.properties->productModel, c.productModel);
        }
    }
}

TEST(DeviceProfile, DesktopIsNoPlatformTheGameKnows)
{
    const DeviceProfile p = DeviceProfile::named("desktop");
    // The first word runs up to the first space. If there is none, find() gives npos and substr()
    // returns the whole string.
    const std::string firstWord = p.os.substr(0, p.os.find(' '));
    EXPECT_NE(firstWord, "Linux");
    EXPECT_NE(p.os.rfind("iPhone OS", 0), 0u);
    EXPECT_EQ(p.manufacturer.find("iOS"), std::string::npos);
    EXPECT_FALSE(p.hasBackKey);
    EXPECT_FALSE(p.properties.has_value());
    // Zero marks a DPI that the profile does not know. The application replaces it, as the last
    // test shows with 160.
    EXPECT_EQ(p.dpi, 0) << "the desktop asks the display";
}

TEST(DeviceProfile, UnknownNameListsTheKnownOnes)
{
    try {
        DeviceProfile::named("toaster");
        FAIL();
    } catch (const std::invalid_argument& e) {
        const std::string what = e.what();
        EXPECT_EQ(what.rfind(DeviceProfile::UNKNOWN_DEVICE, 0), 0u);
        // The list comes from names() itself, so a newly added profile is covered without changing
        // this test.
        for (const std::string& name : DeviceProfile::names())
            EXPECT_NE(what.find(name), std::string::npos) << name;
    }
}

TEST(DeviceProfile, TheApplicationReportsItsProfile)
{
    auto h = headless::HeadlessApp::asDevice("ios");
    EXPECT_EQ(h->app().osString(), "iPhone OS 6.1.3 iPhone5,2");
    EXPECT_EQ(h->app().dpi(), 326);
    // The desktop's DPI comes from SDL; the dummy display cannot tell, so 160.
    headless::HeadlessApp desktop;
    EXPECT_EQ(desktop.app().dpi(), 160);
}
