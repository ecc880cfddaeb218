/*
 * Takes over a field's starting values and narrows its centre to floats, leaving easing and
 * completion callback at their defaults.
 */
#include "Scenes/GravityEmitter.h"

GravityEmitter::GravityEmitter(std::string id, double x, double y, double force, double maxForce, double minD,
                               double maxD, bool locked, double timeLeft)
    : mID(std::move(id)), mPos(static_cast<float>(x), static_cast<float>(y)), mForce(force), mMaxForce(maxForce),
      mMinD(minD), mMaxD(maxD), mLocked(locked), mTimeLeft(timeLeft)
{
}
