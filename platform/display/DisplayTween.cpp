/*
 * Lets a tween drive a display object's properties chosen by name. make creates the tween with the
 * object as its target, and animate then adds one property at a time as a getter and setter pair
 * with an end value.
 */
#include "platform/display/DisplayTween.h"

#include <stdexcept>

namespace display {

std::shared_ptr<animation::Tween> DisplayTween::make(const DisplayObjectPtr& object, double duration,
                                                     const std::string& easing)
{
    return std::make_shared<animation::Tween>(object, duration, easing);
}

void DisplayTween::animate(animation::Tween& tween, DisplayObject& object, std::string_view property, double endValue)
{
    // The tween's target keeps `object` checked: the setters never run once it is destroyed.
    DisplayObject* o = &object;
    // Captures the tween by reference, which is fine as it is called only within animate; the
    // getter and setter handed over outlive the call and hold the plain object pointer.
    auto set = [&tween, endValue](std::function<double()> get, std::function<void(double)> put) {
        tween.animate(std::move(get), std::move(put), endValue);
    };
    // The tween works in double while the object's setters take float.
    const auto f = [](double v) { return static_cast<float>(v); };
    // Names must match exactly, including case. "scale" reads scaleX but writes both scales, so a
    // differing scaleY takes on the scaleX values. An unknown name throws before anything is added
    // to the tween.
    if (property == "x")
        set([o] { return o->x(); }, [o, f](double v) { o->setX(f(v)); });
    else if (property == "y")
        set([o] { return o->y(); }, [o, f](double v) { o->setY(f(v)); });
    else if (property == "scaleX")
        set([o] { return o->scaleX(); }, [o, f](double v) { o->setScaleX(f(v)); });
    else if (property == "scaleY")
        set([o] { return o->scaleY(); }, [o, f](double v) { o->setScaleY(f(v)); });
    else if (property == "scale")
        set([o] { return o->scaleX(); }, [o, f](double v) { o->setScale(f(v)); });
    else if (property == "rotation")
        set([o] { return o->rotation(); }, [o, f](double v) { o->setRotation(f(v)); });
    else if (property == "alpha")
        set([o] { return o->alpha(); }, [o, f](double v) { o->setAlpha(f(v)); });
    else if (property == "width")
        set([o] { return o->width(); }, [o, f](double v) { o->setWidth(f(v)); });
    else if (property == "height")
        set([o] { return o->height(); }, [o, f](double v) { o->setHeight(f(v)); });
    else if (property == "pivotX")
        set([o] { return o->pivotX(); }, [o, f](double v) { o->setPivotX(f(v)); });
    else if (property == "pivotY")
        set([o] { return o->pivotY(); }, [o, f](double v) { o->setPivotY(f(v)); });
    else
        throw std::invalid_argument(UNKNOWN_PROPERTY + std::string(property));
}

} // namespace display
