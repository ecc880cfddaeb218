#pragma once

/// The game's rounding: every rounding to a whole number takes halves upward, towards positive
/// infinity (2.5 gives 3, -2.5 gives -2), unlike std::round, which rounds halves away from zero.
class Rounding {
public:
    /// `value` rounded to a whole number, halves upward.
    static double toWhole(double value);
    /// `value` rounded to `decimals` decimals: times 10^decimals, rounded to a whole number,
    /// divided again.
    static double toPrecision(double value, int decimals);
    /// The multiple of `nearest` closest to `number`, halves upward; `number` itself when
    /// `nearest` is 0. The quotient is first rounded to 10 decimals so that a quotient that
    /// misses a half only by the error of floating-point division counts as that half; the
    /// product is rounded to 10 decimals too.
    static double toNearest(double number, double nearest);
};
