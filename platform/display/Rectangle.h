#pragma once

#include "platform/display/Point.h"

#include <algorithm>

namespace display {

/// An axis-aligned rectangle: its top-left corner and its size.
struct Rectangle {
    float x = 0;
    float y = 0;
    float width = 0;
    float height = 0;

    /// Right edge.
    float right() const { return x + width; }
    /// Bottom edge.
    float bottom() const { return y + height; }
    /// Whether the rectangle has no area.
    bool isEmpty() const { return width <= 0 || height <= 0; }
    /// Whether the point lies inside; the left and top edges are inside, the right and bottom not.
    bool contains(Point p) const { return p.x >= x && p.y >= y && p.x < right() && p.y < bottom(); }
    /// The common part of two rectangles (empty, size 0, when they do not overlap).
    Rectangle intersection(const Rectangle& other) const
    {
        const float left = std::max(x, other.x);
        const float top = std::max(y, other.y);
        const float r = std::min(right(), other.right());
        const float b = std::min(bottom(), other.bottom());
        if (r <= left || b <= top)
            return {left, top, 0, 0};
        return {left, top, r - left, b - top};
    }
    /// The smallest rectangle holding both.
    Rectangle united(const Rectangle& other) const
    {
        const float left = std::min(x, other.x);
        const float top = std::min(y, other.y);
        return {left, top, std::max(right(), other.right()) - left, std::max(bottom(), other.bottom()) - top};
    }

    friend bool operator==(const Rectangle&, const Rectangle&) = default;
};

} // namespace display
