#include "Utils/Time.h"

#include "platform/runtime/Application.h"

#include <algorithm>

namespace {

std::string twoDigits(std::uint32_t value)
{
    std::string text = std::to_string(value);
    return text.size() < 2 ? "0" + text : text;
}

} // namespace

std::string Time::formatTimeString(std::uint32_t seconds, bool showSeconds)
{
    const std::uint32_t hours = seconds / 3600;
    const std::uint32_t minutes = seconds / 60 - 60 * hours;
    std::string text = twoDigits(hours) + ":" + twoDigits(minutes);
    if (showSeconds)
        text += ":" + twoDigits(seconds % 60);
    return text;
}

void Time::attach(runtime::Application& application)
{
    if (mApplication && mFrameListener)
        mApplication->removeListener(mFrameListener);
    start([&application] { return application.millis(); });
    mApplication = &application;
    mFrameListener = application.onFrame([](double) { frame(); });
}

void Time::detach(runtime::Application& application)
{
    if (mApplication != &application)
        return;
    if (mFrameListener)
        application.removeListener(mFrameListener);
    mApplication = nullptr;
    mFrameListener = 0;
    mClock = nullptr;
}

void Time::start(std::function<double()> clock)
{
    mClock = std::move(clock);
    // Measuring the first frame from the runtime's start would count all of start-up as one
    // frame and fire every timer that is already running at once.
    mLastFrameStartTime = mClock();
}

void Time::frame()
{
    const double now = milliseconds();
    mDeltaTime = (now - mLastFrameStartTime) / 1000;
    ++mFrames;
    mLastFrameStartTime = now;

    // Timers may stop, pause, start or destroy timers (themselves included) from their
    // listeners: walk a snapshot, and skip each registration that is gone by its turn.
    const std::vector<Registration> snapshot = mTimers;
    for (const Registration& registration : snapshot) {
        const bool registered =
            std::any_of(mTimers.begin(), mTimers.end(), [&](const Registration& r) { return r.id == registration.id; });
        if (registered && registration.timer->counting())
            registration.timer->advance(mDeltaTime);
    }
}

void Time::reset()
{
    if (mApplication && mFrameListener)
        mApplication->removeListener(mFrameListener);
    mApplication = nullptr;
    mFrameListener = 0;
    mClock = nullptr;
    mLastFrameStartTime = 0;
    mDeltaTime = 0;
    mFrames = 0;
    mTimers.clear();
}

bool Time::hasCountingTimers()
{
    return std::any_of(mTimers.begin(), mTimers.end(), [](const Registration& r) { return r.timer->counting(); });
}

void Time::addTimer(Timer* timer) { mTimers.push_back({mNextRegistration++, timer}); }

bool Time::removeTimer(Timer* timer)
{
    const auto found =
        std::find_if(mTimers.begin(), mTimers.end(), [&](const Registration& r) { return r.timer == timer; });
    if (found == mTimers.end())
        return false;
    mTimers.erase(found);
    return true;
}
