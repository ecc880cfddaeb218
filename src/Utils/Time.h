#pragma once

#include "platform/runtime/ListenerList.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace runtime {
class Application;
}

/// Clock texts, and the frame clock that measures the time between the runtime's frames and
/// advances the running frame timers. Static only.
class Time {
public:
    /// What the frame clock moves on every frame (`FrameTimer` is the one kind).
    class Timer {
    public:
        virtual ~Timer() = default;
        /// Whether the timer counts this frame (started and not paused).
        virtual bool counting() const = 0;
        /// Moves the timer on by a frame of `seconds`.
        virtual void advance(double seconds) = 0;
    };

    Time() = delete;

    /// Whole seconds as hours ":" minutes ":" seconds (or hours ":" minutes), each at least two
    /// digits: 75 gives "00:01:15"; hours never wrap into days ("100:00:00").
    static std::string formatTimeString(std::uint32_t seconds, bool showSeconds = true);

    /// Starts the frame clock on the runtime's frames and clock. The first frame measures from
    /// this call.
    static void attach(runtime::Application& application);
    /// Stops following the frames and clock of `application`, when it is the one attached (the
    /// application may go away after this). Timers and counts stay.
    static void detach(runtime::Application& application);
    /// Starts the frame clock on a clock of milliseconds; `frame` is then called once a frame.
    /// The first frame measures from this call.
    static void start(std::function<double()> clock);
    /// One frame: measures the time since the previous frame and advances every running timer
    /// once, in the order they were started.
    static void frame();
    /// Stops the frame clock and forgets every timer and count (tests start afresh).
    static void reset();

    /// Seconds between the last two frames.
    static double deltaTime() { return mDeltaTime; }
    /// Frames counted.
    static std::uint64_t frames() { return mFrames; }
    /// Whether the frame clock runs (`attach` or `start` was called).
    static bool isRunning() { return static_cast<bool>(mClock); }
    /// The clock in milliseconds (the runtime's: since it started); 0 before the clock starts.
    static double milliseconds() { return mClock ? mClock() : 0; }
    /// The clock in seconds.
    static double seconds() { return milliseconds() / 1000; }

    /// Whether a registered timer counts frames: work that must keep the frames coming.
    static bool hasCountingTimers();

    /// Adds a registration of the timer (`FrameTimer` alone calls it).
    static void addTimer(Timer* timer);
    /// Removes the timer's first registration; false when it had none (`FrameTimer` alone
    /// calls it).
    static bool removeTimer(Timer* timer);

private:
    struct Registration {
        std::uint64_t id;
        Timer* timer;
    };

    static inline std::function<double()> mClock;
    static inline double mLastFrameStartTime = 0;
    static inline double mDeltaTime = 0;
    static inline std::uint64_t mFrames = 0;
    static inline std::vector<Registration> mTimers;
    static inline std::uint64_t mNextRegistration = 1;
    static inline runtime::Application* mApplication = nullptr;
    static inline runtime::ListenerId mFrameListener = 0;
};
