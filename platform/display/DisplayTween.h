#pragma once

#include "platform/animation/Tween.h"
#include "platform/display/DisplayObject.h"

#include <memory>
#include <string>
#include <string_view>

namespace display {

/// Tweens of display objects by property name.
class DisplayTween {
public:
    /// Thrown (prefix, the name follows) for a property name it does not know.
    static inline const std::string UNKNOWN_PROPERTY = "Unknown display property: ";

    /// A tween whose target is `object`.
    static std::shared_ptr<animation::Tween> make(const DisplayObjectPtr& object, double duration,
                                                  const std::string& easing = animation::Easing::LINEAR);
    /// Adds a property of `object` to `tween`: "x", "y", "scaleX", "scaleY", "scale", "rotation",
    /// "alpha", "width", "height", "pivotX", "pivotY". Throws std::invalid_argument otherwise.
    /// The tween must have `object` as its target, so it stops when the object is destroyed.
    static void animate(animation::Tween& tween, DisplayObject& object, std::string_view property, double endValue);
};

} // namespace display
