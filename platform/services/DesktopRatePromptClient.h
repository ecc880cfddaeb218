#pragma once

#include "platform/services/RatePromptClient.h"
#include "platform/services/Unsupported.h"

namespace services {

/// No rating prompt on a desktop: it never shows, so it never reports.
class DesktopRatePromptClient : public RatePromptClient {
public:
    bool isSupported() const override { return false; }
    void create(const RatePromptSettings&) override { traceUnsupported("rate prompt", "create"); }
    void applicationLaunched() override { traceUnsupported("rate prompt", "applicationLaunched"); }
    void resetConditions() override { traceUnsupported("rate prompt", "resetConditions"); }
    void incrementEventCount() override { traceUnsupported("rate prompt", "incrementEventCount"); }
};

} // namespace services
