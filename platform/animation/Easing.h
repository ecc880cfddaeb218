#pragma once

#include <functional>
#include <string>
#include <vector>

namespace animation {

/// Maps a run's time fraction 0..1 to its progress (0 at 0, 1 at 1; may overshoot between).
using EasingFunction = std::function<double(double)>;

/// The one registry of named easings. Built in: linear, easeIn, easeOut ((t−1)³+1), easeInOut,
/// easeOutIn, easeInBack, easeOutBack, easeInOutBack, easeOutInBack, easeInElastic,
/// easeOutElastic, easeInOutElastic, easeOutInElastic, easeInBounce, easeOutBounce,
/// easeInOutBounce, easeOutInBounce. More can be registered by name.
class Easing {
public:
    /// Prefix of the error for an unknown name; the name follows.
    static inline const std::string UNKNOWN_EASING = "Invalid transition: ";
    /// The name of the linear easing.
    static inline const std::string LINEAR = "linear";

    /// Registers (or replaces) an easing.
    static void registerEasing(const std::string& name, EasingFunction function);
    /// The easing of that name. Throws std::invalid_argument (UNKNOWN_EASING + name).
    static const EasingFunction& get(const std::string& name);
    /// Whether an easing of that name exists.
    static bool has(const std::string& name);
    /// The progress of the named easing at `t`.
    static double apply(const std::string& name, double t) { return get(name)(t); }
    /// Every registered name.
    static std::vector<std::string> names();
    /// A cubic Bézier timing curve from (0, 0) to (1, 1) with control points (x1, y1) and
    /// (x2, y2): for progress t it solves x(s) = t for s and returns y(s); 0 and 1 map to
    /// themselves. x1 and x2 must lie within 0..1 so x rises monotonically.
    static EasingFunction cubicBezier(double x1, double y1, double x2, double y2);
};

} // namespace animation
