/*
 * Passes each line to an optional sink and, when switched on, to SDL_Log; both settings are
 * process-wide atomics.
 */
#include "platform/runtime/Trace.h"

#include <SDL.h>

#include <atomic>

namespace runtime {

namespace {
std::atomic<bool> gEnabled{false};
std::atomic<void (*)(const std::string&)> gSink{nullptr};
} // namespace

void Trace::setEnabled(bool enabled) { gEnabled = enabled; }

bool Trace::enabled() { return gEnabled; }

void Trace::line(const std::string& text)
{
    // The sink gets lines even while the trace is off. One load serves both the test and the call,
    // so a concurrent setSink can't turn it null in between.
    if (auto sink = gSink.load())
        sink(text);
    // The "%s" keeps percent signs in the text from being read as a format.
    if (gEnabled)
        SDL_Log("%s", text.c_str());
}

void Trace::setSink(void (*sink)(const std::string&)) { gSink = sink; }

} // namespace runtime
