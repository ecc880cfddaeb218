#pragma once

#include <cstdint>

namespace display {

/// A count of changes to what the display list draws: every property, child list, texture and
/// text change raises it (a value set to what it already was does not). The host compares it
/// with the count of the last frame it drew and leaves the frame undrawn when nothing changed.
/// One count for the whole process: a change to an object off the stage costs at most a frame
/// drawn for nothing.
class ChangeMark {
public:
    /// Something that is or may be drawn changed.
    static void raise() { ++sCount; }
    /// Changes so far.
    static std::uint64_t count() { return sCount; }

    /// Sets `field` to `value` and raises the mark when that changed it.
    template <typename T, typename U>
    static void assign(T& field, U&& value)
    {
        if (field == value)
            return;
        field = static_cast<U&&>(value);
        raise();
    }

private:
    static inline std::uint64_t sCount = 0;
};

} // namespace display
