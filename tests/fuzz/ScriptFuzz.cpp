// The test driver's scripts: they load or are refused with a ScriptError naming the line, and
// every action loaded has a usable time and points.
#include "platform/runtime/Script.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    try {
        for (const runtime::ScriptAction& action :
             runtime::Script::parse(std::string(reinterpret_cast<const char*>(data), size), "fuzz")) {
            if (!std::isfinite(action.time) || action.time < 0 || !std::isfinite(action.x1) ||
                !std::isfinite(action.y1) || !std::isfinite(action.x2) || !std::isfinite(action.y2))
                __builtin_trap();
        }
    } catch (const runtime::ScriptError&) {
    }
    return 0;
}
