#include "UI/widgets/Rounding.h"

#include <cmath>

double Rounding::toWhole(double value)
{
    return std::floor(value + 0.5);
}

double Rounding::toPrecision(double value, int decimals)
{
    const double factor = std::pow(10.0, decimals);
    return toWhole(value * factor) / factor;
}

double Rounding::toNearest(double number, double nearest)
{
    if (nearest == 0)
        return number;
    const double quotient = toPrecision(number / nearest, 10);
    return toPrecision(toWhole(quotient) * nearest, 10);
}
