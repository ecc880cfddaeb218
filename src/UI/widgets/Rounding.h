#pragma once

#include <array>
#include <cmath>
#include <cstddef>

/// The game's rounding: every rounding to a whole number takes halves upward, towards positive
/// infinity (2.5 gives 3, -2.5 gives -2), unlike std::round, which rounds halves away from zero.
class Rounding {
public:
    /// `value` rounded to a whole number, halves upward.
    static double toWhole(double value) { return std::floor(value + 0.5); }
    /// `value` rounded to `decimals` decimals: times 10^decimals, rounded to a whole number,
    /// divided again. (Inline: a tile's picture rounds eight corner coordinates a frame.)
    static double toPrecision(double value, int decimals)
    {
        const double factor = powerOfTen(decimals);
        return toWhole(value * factor) / factor;
    }
    /// The multiple of `nearest` closest to `number`, halves upward; `number` itself when
    /// `nearest` is 0. The quotient is first rounded to 10 decimals so that a quotient that
    /// misses a half only by the error of floating-point division counts as that half; the
    /// product is rounded to 10 decimals too.
    static double toNearest(double number, double nearest);

private:
    /// 10^decimals (exact for 0 to 22 decimals, from a table).
    static double powerOfTen(int decimals)
    {
        if (decimals >= 0 && decimals < static_cast<int>(POWERS_OF_TEN.size()))
            return POWERS_OF_TEN[static_cast<std::size_t>(decimals)];
        return std::pow(10.0, decimals);
    }
    // 10^0 .. 10^22: every one is exactly a double, so the table gives what std::pow gives.
    static constexpr std::array<double, 23> POWERS_OF_TEN = [] {
        std::array<double, 23> powers{};
        double p = 1;
        for (double& entry : powers) {
            entry = p;
            p *= 10;
        }
        return powers;
    }();
};
