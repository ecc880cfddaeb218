#include "TalvoroGame.h"

#include "platform/display/DisplayHost.h"

#include <chrono>

TalvoroGame::Services& TalvoroGame::services()
{
    static Services instance;
    return instance;
}

void TalvoroGame::setServices(Services services)
{
    TalvoroGame::services() = std::move(services);
}

void TalvoroGame::resetServices()
{
    services() = Services{};
}

SceneManager* TalvoroGame::sceneManager()
{
    return services().sceneManager.get();
}

DialogManager* TalvoroGame::dialogManager()
{
    return services().dialogManager.get();
}

SoundManager* TalvoroGame::sfxManager()
{
    return services().sfxManager.get();
}

ContextSaver* TalvoroGame::contextSaver()
{
    return services().contextSaver.get();
}

GameUI* TalvoroGame::ui()
{
    return services().ui.get();
}

int TalvoroGame::stageWidth()
{
    return services().stageWidth;
}

int TalvoroGame::stageHeight()
{
    return services().stageHeight;
}

float TalvoroGame::contentScaleFactor()
{
    if (services().contentScaleFactor > 0)
        return services().contentScaleFactor;
    if (display::DisplayHost* host = display::DisplayHost::current())
        return host->contentScaleFactor();
    return 1;
}

std::int64_t TalvoroGame::millis()
{
    if (services().millis)
        return services().millis();
    static const auto start = std::chrono::steady_clock::now();
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count();
}
