#include "UI/widgets/Rounding.h"

#include <array>
#include <cmath>

namespace {

// 10^0 .. 10^22: every one is exactly a double, so the table gives what std::pow gives.
constexpr std::array<double, 23> POWERS_OF_TEN = [] {
    std::array<double, 23> powers{};
    double p = 1;
    for (double& entry : powers) {
        entry = p;
        p *= 10;
    }
    return powers;
}();

double powerOfTen(int decimals)
{
    if (decimals >= 0 && decimals < static_cast<int>(POWERS_OF_TEN.size()))
        return POWERS_OF_TEN[static_cast<std::size_t>(decimals)];
    return std::pow(10.0, decimals);
}

} // namespace

double Rounding::toWhole(double value) { return std::floor(value + 0.5); }

double Rounding::toPrecision(double value, int decimals)
{
    const double factor = powerOfTen(decimals);
    return toWhole(value * factor) / factor;
}

double Rounding::toNearest(double number, double nearest)
{
    if (nearest == 0)
        return number;
    const double quotient = toPrecision(number / nearest, 10);
    return toPrecision(toWhole(quotient) * nearest, 10);
}
