/*
 * Logs the device-properties calls and answers a parse through the outcome queue, with whatever
 * properties the test has set.
 */
#pragma once

#include "ServiceLog.h"

#include "platform/services/DevicePropertiesClient.h"
#include "platform/services/ServiceQueue.h"

namespace fakes {

/// Records device-properties calls; `parse` queues `answer` until released.
class FakeDevicePropertiesClient : public services::DevicePropertiesClient {
public:
    FakeDevicePropertiesClient(ServiceLog& log, services::ServiceQueue& outcomes) : mLog(log), mOutcomes(outcomes) {}

    // Changes only what isSupported says; a parse still delivers its answer when this is false.
    bool supported = true;
    runtime::DeviceProperties answer{"occam", "Nexus 4", 320};

    bool isSupported() const override { return supported; }
    void setDebug(bool debug) override
    {
        mLog.add(std::string("deviceProperties.setDebug(") + (debug ? "true" : "false") + ")");
    }
    void parse() override
    {
        mLog.add("deviceProperties.parse()");
        // The answer is copied at the call, so changing it before the release affects only later
        // parses.
        mOutcomes.post([this, a = answer] { parsed(a); });
    }

private:
    ServiceLog& mLog;
    services::ServiceQueue& mOutcomes;
};

} // namespace fakes
