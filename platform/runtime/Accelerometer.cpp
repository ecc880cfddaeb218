/*
 * Gathers readings from SDL's sensor and from `feed()` and hands both to the listeners in
 * `poll()`. Fed readings queue until the next poll, while the sensor is read there directly. The
 * sensor must be closed before SDL quits.
 */
#include "platform/runtime/Accelerometer.h"

#include <algorithm>

namespace runtime {

Accelerometer::Accelerometer() = default;

Accelerometer::~Accelerometer() { closeSensor(); }

void Accelerometer::closeSensor()
{
    if (mSensor)
        SDL_SensorClose(mSensor);
    // Null makes the destructor's second close, after `SDL_Quit()`, do nothing.
    mSensor = nullptr;
}

bool Accelerometer::isSupported() const { return mSensor != nullptr || mFed; }

// Negative and NaN intervals become 0, which reads the sensor at every poll.
void Accelerometer::setRequestedUpdateInterval(double ms) { mIntervalMs = std::max(0.0, ms); }

ListenerId Accelerometer::onReading(std::function<void(const AccelerometerReading&)> listener)
{
    return mListeners.add(std::move(listener));
}

void Accelerometer::setSimulated(bool simulated) { mFed = simulated; }

void Accelerometer::feed(double x, double y, double z)
{
    mFed = true;
    mPending.push_back({x, y, z, 0});
}

void Accelerometer::openSensor()
{
    if (mSensor || SDL_WasInit(SDL_INIT_SENSOR) == 0)
        return;
    for (int i = 0; i < SDL_NumSensors(); ++i) {
        if (SDL_SensorGetDeviceType(i) == SDL_SENSOR_ACCEL) {
            mSensor = SDL_SensorOpen(i);
            if (mSensor)
                return;
        }
    }
}

void Accelerometer::poll(double nowMs)
{
    std::vector<AccelerometerReading> due;
    // A listener may call `feed()`: its reading waits for the next poll and leaves this loop's
    // vector alone.
    due.swap(mPending);
    if (mSensor && !mListeners.empty() && nowMs - mLastDeliveredMs >= mIntervalMs) {
        float values[3] = {0, 0, 0};
        if (SDL_SensorGetData(mSensor, values, 3) == 0) {
            due.push_back({values[0] / SDL_STANDARD_GRAVITY, values[1] / SDL_STANDARD_GRAVITY,
                           values[2] / SDL_STANDARD_GRAVITY, 0});
            // Counted from this poll: at 16 ms frames, a 100 ms interval delivers every 112 ms.
            mLastDeliveredMs = nowMs;
        }
    }
    for (AccelerometerReading& reading : due) {
        reading.timeMs = nowMs;
        mListeners(reading);
    }
}

} // namespace runtime
