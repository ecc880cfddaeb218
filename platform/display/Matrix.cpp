/*
 * Computes the inverse of an affine transformation, the upright box around a transformed
 * rectangle, and the matrix for a given position, scale, rotation and pivot.
 */
#include "platform/display/Matrix.h"

#include <algorithm>
#include <cmath>

namespace display {

Matrix Matrix::inverted() const
{
    const float det = a * d - b * c;
    // A scale of 0 on one axis, for example, flattens the plane and leaves nothing to divide by.
    if (det == 0)
        return {};
    const float ia = d / det;
    const float ib = -b / det;
    const float ic = -c / det;
    const float id = a / det;
    // The offset is undone after the scaling: scale 2 with tx 10 gives 0.5 and -5, so 3 goes to 16
    // and back to 3.
    return {ia, ib, ic, id, -(ia * tx + ic * ty), -(ib * tx + id * ty)};
}

Rectangle Matrix::transformBounds(const Rectangle& r) const
{
    const Point corners[4] = {transform({r.x, r.y}), transform({r.right(), r.y}), transform({r.x, r.bottom()}),
                              transform({r.right(), r.bottom()})};
    float minX = corners[0].x, maxX = corners[0].x, minY = corners[0].y, maxY = corners[0].y;
    for (const Point& p : corners) {
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y);
        maxY = std::max(maxY, p.y);
    }
    return {minX, minY, maxX - minX, maxY - minY};
}

Matrix Matrix::compose(float x, float y, float scaleX, float scaleY, float rotation, float pivotX, float pivotY)
{
    // Scale and turn about the pivot, then put the pivot at (x, y).
    const float cosR = rotation == 0 ? 1.0f : std::cos(rotation);
    const float sinR = rotation == 0 ? 0.0f : std::sin(rotation);
    Matrix m{scaleX * cosR, scaleX * sinR, -scaleY * sinR, scaleY * cosR, x, y};
    // Puts the pivot on x: scale 2, pivot 8 and x 100 give 84, and 2 * 8 + 84 = 100.
    m.tx = x - (m.a * pivotX + m.c * pivotY);
    m.ty = y - (m.b * pivotX + m.d * pivotY);
    return m;
}

} // namespace display
