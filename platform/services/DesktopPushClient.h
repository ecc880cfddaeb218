#pragma once

#include "platform/services/PushClient.h"
#include "platform/services/Unsupported.h"

namespace services {

/// No push service on a desktop: registration is refused, later.
class DesktopPushClient : public PushClient {
public:
    explicit DesktopPushClient(ServiceQueue& queue) : mQueue(queue) {}
    bool isSupported() const override { return false; }
    void registerForPush(const std::string&) override
    {
        traceUnsupported("push", "registerForPush");
        mQueue.post([this] { refused(PushRefusal{NOT_SUPPORTED, NOT_SUPPORTED}); });
    }

private:
    ServiceQueue& mQueue;
};

} // namespace services
