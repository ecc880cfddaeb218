#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

/// Tells from the runtime's answers what the game runs on. Pure functions: the root object keeps
/// the answers (`TalvoroGame.getPlatform`, `getLowMemDevice`) and the device flags go to
/// `DeviceCapabilities`.
class PlatformDetection {
public:
    PlatformDetection() = delete;

    /// What the operating-system string tells.
    struct Platform {
        /// `ANDROID`, `APPLE` or `UNKNOWN`.
        std::string platform;
        /// On iOS the matched entry of `IOS_DEVICES`, otherwise `UNKNOWN`.
        std::string deviceId;
        /// An old iOS device with little memory.
        bool lowMemory = false;
    };

    /// What the Android device-properties answer tells.
    struct DeviceFacts {
        bool isKindle = false;
        bool isNookColor = false;
        /// A NOOK Color has little memory.
        bool lowMemory = false;
    };

    /// Reads the runtime's operating-system string: first word "Linux" is Android; first words
    /// "iPhone OS" are iOS, whose fourth word names the model (the first `IOS_DEVICES` entry found
    /// anywhere in it; none, or no fourth word, gives `UNKNOWN`); anything else is `UNKNOWN`.
    static Platform detect(std::string_view osString);
    /// Reads the product name and model of the device-properties answer (absent: not known).
    static DeviceFacts fromDeviceProperties(const std::optional<std::string>& productName,
                                            const std::optional<std::string>& productModel);
    /// A Kindle's product name: one of the known names, or "KF" or "WF" within its first four
    /// characters.
    static bool isKindleProductName(std::string_view productName);
    /// A NOOK Color's product model.
    static bool isNookColorModel(std::string_view productModel);
    /// Whether the runtime's manufacturer string names iOS.
    static bool isIOSManufacturer(std::string_view manufacturer);

    /// Platform ids.
    static constexpr const char* ANDROID = "Android";
    static constexpr const char* APPLE = "Apple";
    static constexpr const char* UNKNOWN = "unknown";

    /// iOS model identifiers, in match order.
    static constexpr const char* IPHONE_1G = "iPhone1,1";
    static constexpr const char* IPHONE_3G = "iPhone1";
    static constexpr const char* IPHONE_3GS = "iPhone2";
    static constexpr const char* IPHONE_4 = "iPhone3";
    static constexpr const char* IPHONE_4S = "iPhone4";
    static constexpr const char* IPHONE_5PLUS = "iPhone";
    static constexpr const char* IPAD_1 = "iPad1";
    static constexpr const char* IPAD_2 = "iPad2";
    static constexpr const char* IPAD_3 = "iPad3";
    static constexpr const char* IPAD_4PLUS = "iPad";
    static constexpr const char* TOUCH_1G = "iPod1,1";
    static constexpr const char* TOUCH_2G = "iPod2,1";
    static constexpr const char* TOUCH_3G = "iPod3,1";
    static constexpr const char* TOUCH_4G = "iPod4,1";
    static constexpr const char* TOUCH_5PLUS = "iPod";

    /// Every model identifier in the order they are tried.
    static constexpr std::array<const char*, 15> IOS_DEVICES = {
        IPHONE_1G, IPHONE_3G,  IPHONE_3GS, IPHONE_4, IPHONE_4S, IPHONE_5PLUS, IPAD_1,      IPAD_2,
        IPAD_3,    IPAD_4PLUS, TOUCH_1G,   TOUCH_2G, TOUCH_3G,  TOUCH_4G,     TOUCH_5PLUS,
    };
};
