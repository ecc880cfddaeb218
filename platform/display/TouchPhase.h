#pragma once

namespace display {

/// Where a touch is in its life. A mouse without a button gives `Hover` touches.
enum class TouchPhase { Began, Moved, Stationary, Ended, Hover };

} // namespace display
