#pragma once

#include "platform/display/Event.h"
#include "platform/display/Point.h"
#include "platform/display/Touch.h"
#include "platform/display/TouchPhase.h"

#include <optional>
#include <vector>

namespace display {

class DisplayObject;

/// "touch": a change of one or more touches. It carries every current touch (the changed ones
/// and the stationary others) and bubbles from each touch's target up to the stage; every
/// object on those paths receives it once.
class TouchEvent : public Event {
public:
    /// The type of every touch event.
    static inline const std::string TOUCH = "touch";

    /// An event carrying these touches.
    explicit TouchEvent(std::vector<Touch> touches);

    /// Every touch of the event.
    const std::vector<Touch>& touches() const { return mTouches; }
    /// The touches whose target is `target` or inside it (all when null), in the given phase
    /// (any when absent); appended to `out`, which is not cleared, so callers can reuse it.
    void getTouches(const DisplayObject* target, std::optional<TouchPhase> phase, std::vector<const Touch*>& out) const;
    /// The touches on `target` in the given phase, as a new list.
    std::vector<const Touch*> getTouches(const DisplayObject* target,
                                         std::optional<TouchPhase> phase = std::nullopt) const;
    /// The first touch on `target` in the phase (any when absent), with this id when given; null
    /// when there is none.
    const Touch* getTouch(const DisplayObject* target, std::optional<TouchPhase> phase = std::nullopt,
                          std::optional<std::int64_t> id = std::nullopt) const;
    /// Whether a touch of the event is on `target` or inside it.
    bool interactsWith(const DisplayObject* target) const;

private:
    std::vector<Touch> mTouches;
};

} // namespace display
