/*
 * Answers each question from one shared set of callbacks and falls back to a default when that
 * callback is empty. `install` swaps the whole set, so a callback left empty in the new set goes
 * unanswered even if an earlier set had it.
 */
#include "Scenes/ScreenContext.h"

#include "platform/display/DisplayHost.h"
#include "platform/runtime/Application.h"

#include <chrono>

ScreenContext::Sources& ScreenContext::sources()
{
    // Built on first use, so it exists even for a caller that runs during static initialisation.
    static Sources instance;
    return instance;
}

void ScreenContext::install(Sources given) { sources() = std::move(given); }

void ScreenContext::reset() { sources() = Sources{}; }

int ScreenContext::stageWidth() { return sources().stageWidth ? sources().stageWidth() : 0; }

int ScreenContext::stageHeight() { return sources().stageHeight ? sources().stageHeight() : 0; }

float ScreenContext::contentScaleFactor()
{
    if (sources().contentScaleFactor)
        return sources().contentScaleFactor();
    if (display::DisplayHost* host = display::DisplayHost::current())
        return host->contentScaleFactor();
    return 1;
}

std::int64_t ScreenContext::millis()
{
    if (sources().millis)
        return sources().millis();
    // Fixed by the first call that gets this far: that call returns about 0 and later ones count
    // from it.
    static const auto start = std::chrono::steady_clock::now();
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count();
}

int ScreenContext::dpi()
{
    // A missing callback is treated like a reported 0.
    const int reported = sources().dpi ? sources().dpi() : 0;
    return reported > 0 ? reported : runtime::Application::DEFAULT_DPI;
}

void ScreenContext::keepForRestore(const display::TexturePtr& texture, const std::string& id,
                                   display::PixelImage pixels)
{
    if (sources().keepForRestore)
        sources().keepForRestore(texture, id, std::move(pixels));
}

void ScreenContext::forgetForRestore(const std::string& id, const display::TexturePtr& texture)
{
    if (sources().forgetForRestore)
        sources().forgetForRestore(id, texture);
}
