#pragma once

#include "platform/services/DevicePropertiesClient.h"
#include "platform/services/Unsupported.h"

#include <optional>

namespace services {

/// Answers from the device profile: the android-like profiles have the service and report their
/// product name and model; elsewhere it is not supported and answers with empty properties.
class ProfileDevicePropertiesClient : public DevicePropertiesClient {
public:
    ProfileDevicePropertiesClient(ServiceQueue& queue, std::optional<runtime::DeviceProperties> properties)
        : mQueue(queue), mProperties(std::move(properties))
    {
    }
    bool isSupported() const override { return mProperties.has_value(); }
    void setDebug(bool debug) override { mDebug = debug; }
    void parse() override
    {
        if (!mProperties)
            traceUnsupported("device properties", "parse");
        mQueue.post([this] {
            const runtime::DeviceProperties answer = mProperties.value_or(runtime::DeviceProperties{});
            if (mDebug)
                runtime::Trace::line("Device properties: " + answer.productName + " / " + answer.productModel);
            parsed(answer);
        });
    }

private:
    ServiceQueue& mQueue;
    std::optional<runtime::DeviceProperties> mProperties;
    bool mDebug = false;
};

} // namespace services
