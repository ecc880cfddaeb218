/*
 * Draws ids from one atomic counter, so concurrent callers never share one.
 */
#include "platform/runtime/ListenerList.h"

#include <atomic>

namespace runtime {

ListenerId nextListenerId()
{
    static std::atomic<ListenerId> next{1};
    return next++;
}

} // namespace runtime
