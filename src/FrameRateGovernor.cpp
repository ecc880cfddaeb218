#include "FrameRateGovernor.h"

#include <algorithm>

double FrameRateGovernor::nextRate(double currentRate, double dtSeconds)
{
    // The estimate is what the last interval would allow with some headroom (1.2 frames' worth);
    // a zero interval gives an infinite estimate, i.e. "fast".
    const bool slow = dtSeconds > 0 && 1.2 / dtSeconds < currentRate;
    const double target = slow ? currentRate * 0.95 : currentRate * 1.1;
    return std::max(MIN_RATE, std::min(MAX_RATE, currentRate * 0.9 + target * 0.1));
}

double FrameRateGovernor::frame(double nowMs, double currentRate)
{
    const double dt = (nowMs - mLastFrameMs) / 1000;
    mLastFrameMs = nowMs;
    return nextRate(currentRate, dt);
}
