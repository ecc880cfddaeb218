#pragma once

#include <optional>
#include <string>
#include <vector>

namespace runtime {

/// What the android device-properties service reports about the device.
struct DeviceProperties {
    /// ro.product.name, e.g. "KFTTE" on a Kindle.
    std::string productName;
    /// ro.product.model, e.g. "NOOKcolor".
    std::string productModel;
    /// ro.sf.lcd_density.
    int lcdDensity = 0;
};

/// The kind of device the runtime presents to the game: what it reports about the system and how
/// keys behave. Lets every platform path of the game run on a desktop.
struct DeviceProfile {
    /// The `--device` name: "desktop", "android", "ios", "kindle" or "nook".
    std::string name;
    /// Operating-system string, e.g. "Linux 3.4.0-perf" or "iPhone OS 6.1.3 iPhone5,2".
    std::string os;
    /// Manufacturer string, e.g. "Android Linux".
    std::string manufacturer;
    /// Runtime version text; its first three letters name the platform ("AND", "IOS").
    std::string version;
    /// Screen dots per inch; 0 means "ask the display" (the desktop).
    int dpi = 0;
    /// Whether Escape and AC_BACK deliver the back key (`KeyEvent::BACK`).
    bool hasBackKey = false;
    /// The device-properties answer; empty where the service does not exist.
    std::optional<DeviceProperties> properties;

    /// The profile of a `--device` name; throws std::invalid_argument with `UNKNOWN_DEVICE` and
    /// the list of names for any other.
    static DeviceProfile named(const std::string& name);
    /// Every profile name, in the order the help text lists them.
    static const std::vector<std::string>& names();
    /// The desktop's own system description, never starting with the word "Linux".
    static std::string desktopOsString();

    /// Start of the message for an unknown `--device` name.
    static constexpr const char* UNKNOWN_DEVICE = "Unknown device profile: ";
};

} // namespace runtime
