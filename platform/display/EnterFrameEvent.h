#pragma once

#include "platform/display/Event.h"

namespace display {

/// "enterFrame": sent once a frame to every object on the stage that listens for it.
class EnterFrameEvent : public Event {
public:
    /// An event for a frame that took `passedTime` seconds.
    explicit EnterFrameEvent(double passedTime) : Event(ENTER_FRAME, false), mPassedTime(passedTime) {}
    /// Seconds since the previous frame.
    double passedTime() const { return mPassedTime; }

private:
    double mPassedTime;
};

} // namespace display
