#pragma once

#include "platform/display/Point.h"
#include "platform/display/Rectangle.h"

namespace display {

/// A 2D affine transformation: x' = a·x + c·y + tx, y' = b·x + d·y + ty.
struct Matrix {
    float a = 1;
    float b = 0;
    float c = 0;
    float d = 1;
    float tx = 0;
    float ty = 0;

    /// This transformation followed by `after` (first this, then `after`).
    Matrix then(const Matrix& after) const
    {
        return {after.a * a + after.c * b,
                after.b * a + after.d * b,
                after.a * c + after.c * d,
                after.b * c + after.d * d,
                after.a * tx + after.c * ty + after.tx,
                after.b * tx + after.d * ty + after.ty};
    }
    /// The reverse transformation; the identity when this one cannot be reversed.
    Matrix inverted() const;
    /// Transforms a point.
    Point transform(Point p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    /// The axis-aligned bounds of a transformed rectangle.
    Rectangle transformBounds(const Rectangle& r) const;
    /// A matrix from the usual display properties: scale, rotation (radians) about the pivot,
    /// then translation.
    static Matrix compose(float x, float y, float scaleX, float scaleY, float rotation, float pivotX, float pivotY);

    friend bool operator==(const Matrix&, const Matrix&) = default;
};

} // namespace display
