#include "UI/widgets/ScrollVelocityTracker.h"

void ScrollVelocityTracker::reset(std::int64_t nowMs, double x, double y)
{
    clear();
    mPreviousTime = nowMs;
    mPreviousX = x;
    mPreviousY = y;
}

void ScrollVelocityTracker::clear()
{
    mX.clear();
    mY.clear();
}

void ScrollVelocityTracker::sample(std::int64_t nowMs, double x, double y)
{
    const std::int64_t elapsed = nowMs - mPreviousTime;
    if (elapsed <= 0)
        return;
    mX.push((x - mPreviousX) / static_cast<double>(elapsed));
    mY.push((y - mPreviousY) / static_cast<double>(elapsed));
    mPreviousTime = nowMs;
    mPreviousX = x;
    mPreviousY = y;
}

void ScrollVelocityTracker::Axis::push(double newVelocity)
{
    for (int i = MAXIMUM_SAVED_VELOCITY_COUNT - 1; i > 0; --i)
        saved[i] = saved[i - 1];
    saved[0] = velocity;
    if (savedCount < MAXIMUM_SAVED_VELOCITY_COUNT)
        ++savedCount;
    velocity = newVelocity;
}

void ScrollVelocityTracker::Axis::clear()
{
    velocity = 0;
    saved.fill(0);
    savedCount = 0;
}

/* The fling speed weighs the current velocity with 2.33 and the saved ones with 2, 1.66, 1.33
 * and 1, newest first, but divides by the saved weights alone. A finger moving steadily thus
 * throws about 1.389 times faster than it moved (8.32 / 5.99 with four saved velocities): the
 * throw feels livelier than the drag. Without a saved velocity no frame has measured a movement
 * yet, and the speed is 0. */
double ScrollVelocityTracker::Axis::flingSpeed() const
{
    if (savedCount == 0)
        return 0;
    double weighted = CURRENT_VELOCITY_WEIGHT * velocity;
    double weights = 0;
    for (int i = 0; i < savedCount; ++i) {
        weighted += VELOCITY_WEIGHTS[i] * saved[i];
        weights += VELOCITY_WEIGHTS[i];
    }
    return weighted / weights;
}
