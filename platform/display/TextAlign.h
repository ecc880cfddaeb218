#pragma once

namespace display {

/// Horizontal placement of text in its box.
enum class HAlign { Left, Center, Right };
/// Vertical placement of text in its box.
enum class VAlign { Top, Center, Bottom };

} // namespace display
