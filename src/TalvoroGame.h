#pragma once

#include "platform/display/Sprite.h"

#include <cstdint>
#include <functional>
#include <memory>

class ContextSaver;
class DialogManager;
class GameUI;
class SceneManager;
class SoundManager;

/// The root object of the display list and the game's service locator: every class reaches the
/// shared managers and the logical stage size through its static accessors.
///
/// For now this holds only the accessors that the screen framework calls. Start-up fills the
/// services in once with `setServices`; tests install their own and call `resetServices` after.
class TalvoroGame : public display::Sprite {
public:
    /// Everything the accessors hand out. Absent managers answer null; a stage size of 0 means
    /// it has not been set yet.
    struct Services {
        std::shared_ptr<SceneManager> sceneManager;
        std::shared_ptr<DialogManager> dialogManager;
        std::shared_ptr<SoundManager> sfxManager;
        std::shared_ptr<ContextSaver> contextSaver;
        std::shared_ptr<GameUI> ui;
        /// Logical stage size (640 wide).
        int stageWidth = 0;
        int stageHeight = 0;
        /// Screen pixels per stage unit; 0: ask the display host (1 without one).
        float contentScaleFactor = 0;
        /// The runtime's millisecond clock; empty: milliseconds of a steady clock since the
        /// first call.
        std::function<std::int64_t()> millis;
    };

    /// Installs the services (start-up, once; tests, per test).
    static void setServices(Services services);
    /// Drops every service: all accessors answer null or 0 again.
    static void resetServices();

    /// The scene stack.
    static SceneManager* sceneManager();
    /// The dialog manager.
    static DialogManager* dialogManager();
    /// The sound manager of the effects.
    static SoundManager* sfxManager();
    /// The texture restoration registry.
    static ContextSaver* contextSaver();
    /// The heads-up display.
    static GameUI* ui();
    /// Logical stage width (640 once set).
    static int stageWidth();
    /// Logical stage height.
    static int stageHeight();
    /// Screen pixels per stage unit (the screen's full width in pixels / 640).
    static float contentScaleFactor();
    /// The runtime's millisecond clock.
    static std::int64_t millis();

private:
    static Services& services();
};
