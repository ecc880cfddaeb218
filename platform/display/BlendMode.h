#pragma once

namespace display {

/// How an object's pixels combine with what lies below. `Auto` takes the parent's mode.
enum class BlendMode { Auto, Normal, None, Add, Multiply };

} // namespace display
