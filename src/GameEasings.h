#pragma once

/// Names of the game's own easings in the easing registry (the document object registers them
/// at start-up).
namespace GameEasings {

/// The tile repulsion fields' easing: a cubic Bézier curve with control points (0.75, 1.18) and
/// (0.58, 1.02), overshooting slightly before it settles at 1.
inline constexpr const char* EASE_OUT_BACK_2 = "easeOutBack2";

} // namespace GameEasings
