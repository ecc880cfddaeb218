#pragma once

#include "platform/runtime/Application.h"

/// Static facts about the device the game runs on. Start-up fills them: the screen density from
/// the runtime, the Kindle and NOOK Color flags from Android's device-properties answer (until
/// it arrives they are false).
class DeviceCapabilities {
public:
    DeviceCapabilities() = delete;

    /// Screen dots per inch (touch thresholds are measured in inches with it).
    static int dpi() { return mDpi; }
    /// Whether the device is a Kindle (no push registration, a shorter stage, no e-mail sharing).
    static bool isKindle() { return mIsKindle; }
    /// Whether the device is a NOOK Color (also a low-memory device).
    static bool isNookColor() { return mIsNookColor; }

    /// Sets the screen density; start-up calls it once with the runtime's answer.
    static void setDpi(int dpi) { mDpi = dpi; }
    /// Sets the flags found in the device-properties answer.
    static void setDeviceFlags(bool isKindle, bool isNookColor)
    {
        mIsKindle = isKindle;
        mIsNookColor = isNookColor;
    }
    /// Back to the facts of a device nobody has asked about yet.
    static void reset()
    {
        mDpi = DEFAULT_DPI;
        mIsKindle = false;
        mIsNookColor = false;
    }

    /// The density assumed until start-up has asked the runtime (the runtime's own fallback).
    static constexpr int DEFAULT_DPI = runtime::Application::DEFAULT_DPI;

private:
    static inline int mDpi = DEFAULT_DPI;
    static inline bool mIsKindle = false;
    static inline bool mIsNookColor = false;
};
