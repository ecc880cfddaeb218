/*
 * Supplies the fixed device profiles and looks them up by name. The kindle and nook profiles start
 * as copies of the android one, and the desktop profile asks the running system for its
 * description.
 */
#include "platform/runtime/DeviceProfile.h"

#include <sys/utsname.h>

#include <stdexcept>

namespace runtime {

namespace {

// Also the base for kindle and nook, which replace the name, dpi and properties but inherit the
// rest, including the back key; a change here reaches them too.
DeviceProfile android()
{
    DeviceProfile p;
    p.name = "android";
    p.os = "Linux 3.4.0-perf";
    p.manufacturer = "Android Linux";
    p.version = "AND 3,9,0,1";
    p.dpi = 240;
    p.hasBackKey = true;
    p.properties = DeviceProperties{"occam", "Nexus 4", 320};
    return p;
}

} // namespace

std::string DeviceProfile::desktopOsString()
{
    utsname system{};
    if (uname(&system) != 0)
        return "Desktop";
    const std::string sysname = system.sysname;
    // The game reads a first word "Linux" as an Android device; a desktop must not look like one.
    const std::string prefix = sysname == "Linux" ? "GNU/" : "";
    // A system name of "Linux" with release "6.1.0" gives "GNU/Linux 6.1.0"; other system names
    // stay unprefixed.
    return prefix + sysname + " " + system.release;
}

DeviceProfile DeviceProfile::named(const std::string& name)
{
    if (name == "desktop") {
        // Leaves dpi at 0, hasBackKey false and properties empty.
        DeviceProfile p;
        p.name = name;
        p.os = desktopOsString();
        p.manufacturer = "Desktop";
        p.version = "DSK 1,0,0,0";
        return p;
    }
    if (name == "android")
        return android();
    if (name == "kindle") {
        DeviceProfile p = android();
        p.name = name;
        p.dpi = 169;
        p.properties = DeviceProperties{"KFTTE", "KFTT", 213};
        return p;
    }
    if (name == "nook") {
        DeviceProfile p = android();
        p.name = name;
        p.dpi = 169;
        p.properties = DeviceProperties{"zoom2", "NOOKcolor", 160};
        return p;
    }
    if (name == "ios") {
        DeviceProfile p;
        p.name = name;
        p.os = "iPhone OS 6.1.3 iPhone5,2";
        p.manufacturer = "Apple iOS";
        p.version = "IOS 3,9,0,1";
        p.dpi = 326;
        return p;
    }
    std::string known;
    for (const std::string& n : names())
        known += (known.empty() ? "" : ", ") + n;
    throw std::invalid_argument(UNKNOWN_DEVICE + name + " (known: " + known + ")");
}

const std::vector<std::string>& DeviceProfile::names()
{
    // Keep in step with the branches of named(), whose error message lists these names.
    static const std::vector<std::string> all{"desktop", "android", "ios", "kindle", "nook"};
    return all;
}

} // namespace runtime
