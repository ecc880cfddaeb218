#pragma once

#include <cstdint>

namespace runtime {

/// One touch point (or the mouse, which is one more finger) in window pixels.
struct FingerEvent {
    /// What happened to the finger. Hover is mouse motion with no button held.
    enum class Phase { Down, Move, Up, Hover, Cancel };

    Phase phase = Phase::Down;
    /// Stable for one finger from Down to Up; the mouse is always `MOUSE_ID`.
    std::int64_t id = 0;
    /// Window pixels, origin at the top left (none for Cancel: the finger is gone unseen).
    float x = 0;
    float y = 0;

    /// The id the mouse pointer has, pressed or hovering.
    static constexpr std::int64_t MOUSE_ID = 0;
};

} // namespace runtime
