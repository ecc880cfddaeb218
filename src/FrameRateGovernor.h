#pragma once

/// Keeps the frame rate of the non-iOS devices between 20 and 30 frames a second: every frame it
/// compares the measured interval with the rate it asked for, and moves the rate a tenth of the
/// way towards 95 % of it (frames came late) or 110 % of it (frames came on time).
class FrameRateGovernor {
public:
    /// Lowest rate it settles on.
    static constexpr double MIN_RATE = 20;
    /// Highest rate it settles on.
    static constexpr double MAX_RATE = 30;

    /// The rate after one frame that came `dtSeconds` after the previous one at `currentRate`.
    /// An interval of 0 counts as on time. The answer always lies within MIN_RATE..MAX_RATE.
    static double nextRate(double currentRate, double dtSeconds);

    /// One governed frame at `nowMs` on the runtime's millisecond clock; returns the new rate.
    /// The first frame measures from 0, the runtime's start.
    double frame(double nowMs, double currentRate);

private:
    double mLastFrameMs = 0;
};
