/*
 * Splits the operating-system string into words to settle platform, model and low memory, and
 * separately tests product names and models for the Android device flags. Nothing is kept between
 * calls. Low memory on iOS is judged from the matched table entry, not from the raw model word, so
 * the table's order affects both answers.
 */
#include "Utils/PlatformDetection.h"

#include <vector>

namespace {

/// Splits at every space; two spaces in a row give an empty word.
std::vector<std::string_view> words(std::string_view text)
{
    std::vector<std::string_view> result;
    std::size_t start = 0;
    for (std::size_t space = text.find(' '); space != std::string_view::npos; space = text.find(' ', start)) {
        result.push_back(text.substr(start, space - start));
        start = space + 1;
    }
    // Runs even without a space, so the result is never empty and callers may read word 0
    // unchecked; empty text gives one empty word.
    result.push_back(text.substr(start));
    return result;
}

bool isLowMemoryIOSDevice(std::string_view deviceId)
{
    for (const char* id : {PlatformDetection::TOUCH_1G, PlatformDetection::TOUCH_2G, PlatformDetection::TOUCH_3G,
                           PlatformDetection::TOUCH_4G, PlatformDetection::IPHONE_1G, PlatformDetection::IPAD_1})
        if (deviceId == id)
            return true;
    return false;
}

} // namespace

PlatformDetection::Platform PlatformDetection::detect(std::string_view osString)
{
    const std::vector<std::string_view> parts = words(osString);
    if (parts[0] == "Linux")
        return {ANDROID, UNKNOWN, false};
    // The size test must come first, as it guards `parts[1]`.
    if (parts.size() < 2 || parts[0] != "iPhone" || parts[1] != "OS")
        return {UNKNOWN, UNKNOWN, false};

    Platform apple{APPLE, UNKNOWN, false};
    if (parts.size() < 4)
        return apple;
    // A substring test in list order: "iPhone1,2" finds "iPhone1" before the bare "iPhone".
    for (const char* device : IOS_DEVICES) {
        if (parts[3].find(device) != std::string_view::npos) {
            apple.deviceId = device;
            break;
        }
    }
    // "iPhone1,2" has become "iPhone1" here, which differs from "iPhone1,1", so it is not low
    // memory.
    apple.lowMemory = isLowMemoryIOSDevice(apple.deviceId);
    return apple;
}

bool PlatformDetection::isKindleProductName(std::string_view name)
{
    for (const char* known : {"Kindle Fire", "blaze", "KFOTE", "KFTTE", "WFJWAE"})
        if (name == known)
            return true;
    // `substr` shortens itself for names under four characters. Both letters must fit: "ABKF"
    // passes, "ABCKF" is cut to "ABCK" and fails.
    const std::string_view head = name.substr(0, 4);
    return head.find("KF") != std::string_view::npos || head.find("WF") != std::string_view::npos;
}

bool PlatformDetection::isNookColorModel(std::string_view model) { return model == "NOOKcolor" || model == "BNRV200"; }

bool PlatformDetection::isIOSManufacturer(std::string_view manufacturer)
{
    return manufacturer.find("iOS") != std::string_view::npos;
}

PlatformDetection::DeviceFacts PlatformDetection::fromDeviceProperties(const std::optional<std::string>& productName,
                                                                       const std::optional<std::string>& productModel)
{
    DeviceFacts facts;
    // An absent answer is tested before it is dereferenced and leaves the flag false.
    facts.isKindle = productName && isKindleProductName(*productName);
    facts.isNookColor = productModel && isNookColorModel(*productModel);
    facts.lowMemory = facts.isNookColor;
    return facts;
}
