#pragma once

namespace display {

/// A point or a vector in some coordinate space, in stage units unless said otherwise.
struct Point {
    float x = 0;
    float y = 0;

    friend bool operator==(const Point&, const Point&) = default;
};

} // namespace display
