#include "platform/animation/Easing.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <numbers>
#include <stdexcept>

namespace animation {
namespace {

double easeIn(double t) { return t * t * t; }
double easeOut(double t)
{
    const double inv = t - 1.0;
    return inv * inv * inv + 1.0;
}

constexpr double BACK = 1.70158;
double easeInBack(double t) { return t * t * ((BACK + 1.0) * t - BACK); }
double easeOutBack(double t)
{
    const double inv = t - 1.0;
    return inv * inv * ((BACK + 1.0) * inv + BACK) + 1.0;
}

constexpr double ELASTIC_PERIOD = 0.3;
double easeInElastic(double t)
{
    if (t == 0.0 || t == 1.0)
        return t;
    const double s = ELASTIC_PERIOD / 4.0;
    const double inv = t - 1.0;
    return -std::pow(2.0, 10.0 * inv) * std::sin((inv - s) * 2.0 * std::numbers::pi / ELASTIC_PERIOD);
}
double easeOutElastic(double t)
{
    if (t == 0.0 || t == 1.0)
        return t;
    const double s = ELASTIC_PERIOD / 4.0;
    return std::pow(2.0, -10.0 * t) * std::sin((t - s) * 2.0 * std::numbers::pi / ELASTIC_PERIOD) + 1.0;
}

double easeOutBounce(double t)
{
    constexpr double s = 7.5625;
    constexpr double p = 2.75;
    if (t < 1.0 / p)
        return s * t * t;
    if (t < 2.0 / p) {
        t -= 1.5 / p;
        return s * t * t + 0.75;
    }
    if (t < 2.5 / p) {
        t -= 2.25 / p;
        return s * t * t + 0.9375;
    }
    t -= 2.625 / p;
    return s * t * t + 0.984375;
}
double easeInBounce(double t) { return 1.0 - easeOutBounce(1.0 - t); }

// The first half runs `first` over double speed, the second half `second`.
EasingFunction combine(double (*first)(double), double (*second)(double))
{
    return [first, second](double t) { return t < 0.5 ? 0.5 * first(t * 2.0) : 0.5 * second(t * 2.0 - 1.0) + 0.5; };
}

std::map<std::string, EasingFunction>& registry()
{
    static std::map<std::string, EasingFunction> easings = {
        {Easing::LINEAR, [](double t) { return t; }},
        {"easeIn", easeIn},
        {"easeOut", easeOut},
        {"easeInOut", combine(easeIn, easeOut)},
        {"easeOutIn", combine(easeOut, easeIn)},
        {"easeInBack", easeInBack},
        {"easeOutBack", easeOutBack},
        {"easeInOutBack", combine(easeInBack, easeOutBack)},
        {"easeOutInBack", combine(easeOutBack, easeInBack)},
        {"easeInElastic", easeInElastic},
        {"easeOutElastic", easeOutElastic},
        {"easeInOutElastic", combine(easeInElastic, easeOutElastic)},
        {"easeOutInElastic", combine(easeOutElastic, easeInElastic)},
        {"easeInBounce", easeInBounce},
        {"easeOutBounce", easeOutBounce},
        {"easeInOutBounce", combine(easeInBounce, easeOutBounce)},
        {"easeOutInBounce", combine(easeOutBounce, easeInBounce)},
    };
    return easings;
}

} // namespace

void Easing::registerEasing(const std::string& name, EasingFunction function)
{
    if (!function)
        throw std::invalid_argument(UNKNOWN_EASING + name);
    registry()[name] = std::move(function);
}

const EasingFunction& Easing::get(const std::string& name)
{
    const auto& easings = registry();
    const auto it = easings.find(name);
    if (it == easings.end())
        throw std::invalid_argument(UNKNOWN_EASING + name);
    return it->second;
}

bool Easing::has(const std::string& name) { return registry().contains(name); }

std::vector<std::string> Easing::names()
{
    std::vector<std::string> result;
    for (const auto& [name, function] : registry())
        result.push_back(name);
    return result;
}

/*
 * Cubic Bézier timing curves.
 *
 * The curve is solved by bisection: s starts at t, and each round either stops (x(s) within
 * 1e-12 of t) or keeps the half of [low, high] that holds t and moves s to its middle. The
 * answer is the s where it stops, to the last bit, and the physics that reads it amplifies any
 * other answer, so a faster solve must end on that same s.
 *
 * It does, by skipping the work of the rounds far from the root. Newton's method first finds
 * the root roughly and a bracket [a, b] around it is checked: x(a) <= t - 2e-12 and
 * x(b) >= t + 2e-12, as evaluated. x rises monotonically on 0..1 when x1 and x2 lie there, and
 * an evaluation errs by far less than 1e-13, so for every s below a the evaluated x(s) is more
 * than 1e-12 below t: that round would neither stop nor keep anything but the upper half, which
 * `s < a` says without evaluating x (likewise above b). Only rounds inside the bracket evaluate
 * x, exactly as before. When the estimate or its check fails, every round evaluates x.
 */
EasingFunction Easing::cubicBezier(double x1, double y1, double x2, double y2)
{
    // B(s) = 3(1-s)²s·P1 + 3(1-s)s²·P2 + s³ per axis, with P0 = (0,0) and P3 = (1,1).
    auto bezier = [](double s, double p1, double p2) {
        const double inv = 1.0 - s;
        return 3.0 * inv * inv * s * p1 + 3.0 * inv * s * s * p2 + s * s * s;
    };
    // dB/ds
    auto slope = [](double s, double p1, double p2) {
        const double inv = 1.0 - s;
        return 3.0 * inv * inv * p1 + 6.0 * inv * s * (p2 - p1) + 3.0 * s * s * (1.0 - p2);
    };
    const bool monotonic = x1 >= 0.0 && x1 <= 1.0 && x2 >= 0.0 && x2 <= 1.0;
    return [=](double t) {
        if (t <= 0.0 || t >= 1.0)
            return t <= 0.0 ? 0.0 : 1.0;
        constexpr double CLOSE = 1e-12;
        // The bracket where rounds must evaluate x; at first beyond 0..1, so every round does.
        double a = -1.0;
        double b = 2.0;
        if (monotonic) {
            double root = t;
            double gradient = 0.0;
            for (int i = 0; i < 8; ++i) {
                gradient = slope(root, x1, x2);
                if (!(gradient > 1e-9))
                    break;
                const double step = (bezier(root, x1, x2) - t) / gradient;
                root = std::clamp(root - step, 0.0, 1.0);
                if (std::abs(step) < 1e-15)
                    break;
            }
            if (gradient > 1e-9) {
                const double reach = 8.0 * CLOSE / gradient;
                const double below = std::max(root - reach, 0.0);
                const double above = std::min(root + reach, 1.0);
                if (bezier(below, x1, x2) <= t - 2.0 * CLOSE && bezier(above, x1, x2) >= t + 2.0 * CLOSE) {
                    a = below;
                    b = above;
                }
            }
        }
        double low = 0.0;
        double high = 1.0;
        double s = t;
        for (int i = 0; i < 60; ++i) {
            bool below;
            if (s < a || s > b) {
                below = s < a;
            } else {
                const double x = bezier(s, x1, x2);
                if (std::abs(x - t) < CLOSE)
                    break;
                below = x < t;
            }
            // Chosen without a branch: which half holds t is a coin toss the processor cannot
            // foresee.
            low = below ? s : low;
            high = below ? high : s;
            s = 0.5 * (low + high);
        }
        return bezier(s, y1, y2);
    };
}

} // namespace animation
