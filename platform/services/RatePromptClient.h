#pragma once

#include "platform/runtime/ListenerList.h"

#include <array>
#include <string>

namespace services {

/// What the rating prompt says and when it may show itself.
struct RatePromptSettings {
    std::string appStoreId;
    std::string title;
    std::string message;
    std::string rateLabel;
    std::string laterLabel;
    std::string neverLabel;
    /// The client's four condition numbers, in its order.
    std::array<int, 4> conditions{};
};

/// The app-store rating prompt, which decides by its own conditions when to show itself.
class RatePromptClient {
public:
    virtual ~RatePromptClient() = default;

    /// Whether the device has it.
    virtual bool isSupported() const = 0;
    /// Creates the prompt (once).
    virtual void create(const RatePromptSettings& settings) = 0;
    /// The application was launched or came back; the prompt may show itself.
    virtual void applicationLaunched() = 0;
    /// Starts its conditions afresh.
    virtual void resetConditions() = 0;
    /// One more significant event (a won level).
    virtual void incrementEventCount() = 0;

    runtime::ListenerList<> promptShown;
    runtime::ListenerList<> notShownForNetwork;
    runtime::ListenerList<> userDidRate;
    runtime::ListenerList<> userAskedLater;
    runtime::ListenerList<> userDeclined;
};

} // namespace services
