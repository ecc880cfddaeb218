/*
 * Snaps a number to a step: 7.5 by 5 gives 10, -7.5 gives -5.
 */
#include "UI/widgets/Rounding.h"

double Rounding::toNearest(double number, double nearest)
{
    if (nearest == 0)
        return number;
    const double quotient = toPrecision(number / nearest, 10);
    return toPrecision(toWhole(quotient) * nearest, 10);
}
