#pragma once

#include <optional>

/// Where a throw on a scroll axis without pages sends the content and how long it glides.
///
/// A glide loses speed by `FRICTION` every millisecond until it is at `MINIMUM_VELOCITY`. When
/// the straight glide would end beyond a limit, the glide is simulated millisecond by
/// millisecond: beyond a limit it brakes harder (elastic edges) or stops at the limit.
class ScrollGlide {
public:
    /// Units per millisecond; a throw at or below it does not glide, and a glide ends at it.
    static constexpr double MINIMUM_VELOCITY = 0.02;
    /// Speed factor per millisecond of a glide.
    static constexpr double FRICTION = 0.998;
    /// Further factor per millisecond while a simulated glide is beyond a limit.
    static constexpr double EXTRA_FRICTION = 0.95;

    /// The end of a glide: the target position and the glide's length in seconds.
    struct Result {
        double target = 0;
        double duration = 0;
    };

    /// The glide of a throw with `velocity` (units per millisecond, positive when the finger
    /// moved towards larger coordinates) from `position`, between the limits `lower` and
    /// `upper`. None when the throw is too slow to glide: the axis then just finishes.
    static std::optional<Result> forThrow(double position, double velocity, double lower, double upper,
                                          bool hasElasticEdges);
};
