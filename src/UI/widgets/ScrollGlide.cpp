#include "UI/widgets/ScrollGlide.h"

#include <cmath>

/* The content moves against the finger's coordinates (position = start + start point − finger),
 * so a throw with velocity v ends at position + (v − 0.02) / ln 0.998: ln 0.998 is negative. The
 * 0.02 is taken off whatever the sign of v, so a throw towards larger positions (v < 0) glides a
 * little further than one of the same speed the other way (509.49 against 489.51 units at |v| = 1).
 *
 * Inside the limits the glide lasts until friction has brought |v| down to 0.02:
 * ln(0.02 / |v|) / ln 0.998 milliseconds. A glide that would leave the limits is simulated instead,
 * one millisecond a step, so that it can brake (or stop) once it crosses a limit. */
std::optional<ScrollGlide::Result> ScrollGlide::forThrow(double position, double velocity, double lower, double upper,
                                                         bool hasElasticEdges)
{
    if (!(std::abs(velocity) > MINIMUM_VELOCITY))
        return std::nullopt;

    const double logFriction = std::log(FRICTION);
    const double target = position + (velocity - MINIMUM_VELOCITY) / logFriction;
    if (target >= lower && target <= upper) {
        const double milliseconds = std::log(MINIMUM_VELOCITY / std::abs(velocity)) / logFriction;
        return Result{target, milliseconds / 1000.0};
    }

    double simulated = position;
    double speed = velocity;
    int steps = 0;
    while (std::abs(speed) > MINIMUM_VELOCITY) {
        simulated -= speed;
        ++steps;
        if (simulated < lower || simulated > upper) {
            if (!hasElasticEdges) {
                simulated = simulated < lower ? lower : upper;
                break;
            }
            speed *= FRICTION * EXTRA_FRICTION;
        } else {
            speed *= FRICTION;
        }
    }
    return Result{simulated, steps / 1000.0};
}
