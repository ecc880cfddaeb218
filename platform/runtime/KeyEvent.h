#pragma once

#include <cstdint>

namespace runtime {

/// A key press handed to the key listeners in registration order.
class KeyEvent {
public:
    /// The key code of the back key on the android-like device profiles.
    static constexpr std::uint32_t BACK = 16777238;

    /// Makes an event for a key code.
    explicit KeyEvent(std::uint32_t keyCode) : mKeyCode(keyCode) {}

    /// The runtime's key code: `BACK`, or the SDL keycode of any other key.
    std::uint32_t keyCode() const { return mKeyCode; }
    /// Cancels the default action (for the back key: leaving the application).
    void preventDefault() { mDefaultPrevented = true; }
    /// Whether a listener cancelled the default action.
    bool isDefaultPrevented() const { return mDefaultPrevented; }
    /// No listener after the current one receives this press.
    void stopImmediatePropagation() { mStopped = true; }
    /// Whether a listener stopped the press.
    bool isPropagationStopped() const { return mStopped; }

private:
    std::uint32_t mKeyCode;
    bool mDefaultPrevented = false;
    bool mStopped = false;
};

} // namespace runtime
