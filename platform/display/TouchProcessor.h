#pragma once

#include "platform/display/Point.h"
#include "platform/display/Touch.h"
#include "platform/display/TouchPhase.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace display {

class DisplayObject;
class Stage;

/// Turns finger input in stage units into touch events. A touch's target is the topmost
/// touchable object under the finger when it begins and stays its target until it ends; a
/// hovering pointer's target follows the pointer, and the object it leaves receives one more
/// event (without a touch on it) so it can drop its hover look. A pointer that hovers goes on
/// hovering where it is let go, so the object it pressed hears of it when the pointer leaves.
class TouchProcessor {
public:
    /// Input for this stage.
    explicit TouchProcessor(Stage& stage) : mStage(stage) {}

    /// A finger went down at a stage point.
    void began(std::int64_t id, Point position);
    /// A finger moved.
    void moved(std::int64_t id, Point position);
    /// A finger went up.
    void ended(std::int64_t id, Point position);
    /// The pointer moved without a button.
    void hover(std::int64_t id, Point position);
    /// Ends the touch at its last position, as a release there (the input was cancelled).
    void cancel(std::int64_t id);
    /// Ends every touch at its last position (focus lost, input cancelled) and forgets hovers.
    void cancelAll();
    /// Forgets every touch and hover without sending events (the stage is going away).
    void forgetAll() { mTouches.clear(); }
    /// Seconds on the stage's clock, for timestamps and tap counts.
    void setTime(double seconds) { mTime = seconds; }
    /// Number of touches that are down.
    std::size_t activeTouches() const;

    /// Two taps count as one multiple tap within this many seconds...
    static constexpr double MULTI_TAP_TIME = 0.3;
    /// ...and this many stage units.
    static constexpr float MULTI_TAP_DISTANCE = 25;

private:
    Touch* find(std::int64_t id);
    void dispatch(std::int64_t changedId, const std::shared_ptr<DisplayObject>& previousHoverTarget);

    Stage& mStage;
    std::vector<Touch> mTouches;
    // Pointers that have hovered: once let go they hover on instead of being forgotten.
    std::vector<std::int64_t> mHoveringIds;
    double mTime = 0;
    // The last ended tap, for counting multiple taps.
    Point mLastTapPosition;
    double mLastTapTime = -1;
    int mLastTapCount = 0;
};

} // namespace display
