#pragma once

#include <array>
#include <cstdint>

/// Measures how fast a finger moves over a scroll container, per axis, in units per millisecond
/// of the runtime's millisecond clock, and turns the last samples into the speed of a throw.
///
/// The finger's position is sampled once per display frame. Each sample that follows a frame of
/// at least one millisecond pushes the current velocity onto a short history (newest first) and
/// measures a new current velocity from the distance since the previous sample.
class ScrollVelocityTracker {
public:
    /// Saved velocities kept per axis.
    static constexpr int MAXIMUM_SAVED_VELOCITY_COUNT = 4;
    /// Weights of the saved velocities in the fling speed, newest first.
    static constexpr std::array<double, MAXIMUM_SAVED_VELOCITY_COUNT> VELOCITY_WEIGHTS{2, 1.66, 1.33, 1};
    /// Weight of the current velocity in the fling speed.
    static constexpr double CURRENT_VELOCITY_WEIGHT = 2.33;

    /// Starts measuring at `nowMs` with the finger at (x, y): both velocities 0, no history.
    void reset(std::int64_t nowMs, double x, double y);
    /// Forgets every velocity and the history; the last sample stays.
    void clear();
    /// Takes one frame's sample of the finger. A frame of 0 (or fewer) milliseconds changes
    /// nothing.
    void sample(std::int64_t nowMs, double x, double y);

    /// The throw speed of the horizontal axis (see `flingSpeed`).
    double flingSpeedX() const { return mX.flingSpeed(); }
    /// The throw speed of the vertical axis.
    double flingSpeedY() const { return mY.flingSpeed(); }
    /// The velocity measured by the last sample, horizontally.
    double velocityX() const { return mX.velocity; }
    /// The velocity measured by the last sample, vertically.
    double velocityY() const { return mY.velocity; }
    /// How many saved velocities the horizontal history holds.
    int savedCountX() const { return mX.savedCount; }
    /// How many saved velocities the vertical history holds.
    int savedCountY() const { return mY.savedCount; }

private:
    struct Axis {
        double velocity = 0;
        std::array<double, MAXIMUM_SAVED_VELOCITY_COUNT> saved{};
        int savedCount = 0;

        void push(double newVelocity);
        void clear();
        double flingSpeed() const;
    };

    Axis mX;
    Axis mY;
    std::int64_t mPreviousTime = 0;
    double mPreviousX = 0;
    double mPreviousY = 0;
};
