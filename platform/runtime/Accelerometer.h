#pragma once

#include "platform/runtime/ListenerList.h"

#include <SDL.h>

namespace runtime {

/// One accelerometer reading in units of gravity (1 = 9.81 m/s²) along the device's axes.
struct AccelerometerReading {
    double x = 0;
    double y = 0;
    double z = 0;
    /// The runtime clock when the reading was taken.
    double timeMs = 0;
};

/// The device's accelerometer: SDL's sensor where there is one, or readings fed by the test
/// driver. Readings are delivered on the main thread, at most one per requested interval.
class Accelerometer {
public:
    Accelerometer();
    ~Accelerometer();
    Accelerometer(const Accelerometer&) = delete;
    Accelerometer& operator=(const Accelerometer&) = delete;

    /// Whether readings can come: a sensor exists or readings are fed.
    bool isSupported() const;
    /// Asks for readings this many milliseconds apart.
    void setRequestedUpdateInterval(double ms);
    /// The requested interval in milliseconds (100 until set).
    double requestedUpdateInterval() const { return mIntervalMs; }
    /// Registers a listener for readings.
    ListenerId onReading(std::function<void(const AccelerometerReading&)> listener);
    /// Removes a listener.
    bool removeListener(ListenerId id) { return mListeners.remove(id); }

    /// Feeds a reading as a sensor would (the test driver's shake); delivered at the next poll
    /// regardless of the interval.
    void feed(double x, double y, double z);
    /// Reports the accelerometer as present although no sensor exists (the test driver can
    /// shake the device at any time).
    void setSimulated(bool simulated);
    /// Opens the SDL sensor if the device has one (needs SDL's sensor subsystem).
    void openSensor();
    /// Closes the SDL sensor (before SDL shuts down).
    void closeSensor();
    /// Called once a frame by the application: delivers fed readings and, when the interval has
    /// passed, the sensor's current reading.
    void poll(double nowMs);

private:
    SDL_Sensor* mSensor = nullptr;
    bool mFed = false;
    double mIntervalMs = 100;
    double mLastDeliveredMs = -1e300;
    std::vector<AccelerometerReading> mPending;
    ListenerList<const AccelerometerReading&> mListeners;
};

} // namespace runtime
