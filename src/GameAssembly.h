#pragma once

#include "Scenes/Scene.h"
#include "TalvoroGame.h"

namespace runtime {
class Application;
}
namespace services {
struct Services;
}

/// The composition root: the one place that knows every concrete manager, panel, screen and
/// dialog the game is made of, builds them and wires them together. The document object hands
/// its parts to the root (`TalvoroGame::Context`) and installs the level hooks; everything else
/// knows the others only through the registry and its interfaces.
namespace GameAssembly {

/// Fills the registry's managers in the order each needs the ones before it: the scene stack,
/// the heads-up display with its panels and the screens it moves between, the dialog manager,
/// the two sound managers and the texture restoration registry.
void buildManagers(TalvoroGame::Services& shared, bool lostContextHandling);

/// The first screen after Play: the main menu.
ScenePtr mainMenu();

/// What a level screen shows and reads beyond the board: the tutorials, the summary, the rating
/// prompt's count and the accelerometer; installed for the run (cleared with `clearLevelHooks`).
void installLevelHooks(services::RatePromptClient* ratePrompt, runtime::Application& app);
/// Drops the level hooks, which borrow the clients and the accelerometer of the run.
void clearLevelHooks();

} // namespace GameAssembly
