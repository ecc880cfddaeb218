/*
 * Builds an event, moving the type and payload into it.
 */
#include "platform/display/Event.h"

namespace display {

Event::Event(std::string type, bool bubbles, std::any data)
    : mType(std::move(type)), mBubbles(bubbles), mData(std::move(data))
{
}

} // namespace display
