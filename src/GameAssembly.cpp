/*
 * Builds the managers into the registry and supplies the lambdas through which the heads-up
 * display and the levels create concrete screens and dialogs. The managers come first, each using
 * the ones already stored; the level hooks are installed separately because they need the running
 * application and the rating client. Hooks and managers hold borrowed pointers, so what they point
 * to must outlive their use.
 */
#include "GameAssembly.h"

#include "Dialogs/DialogManager.h"
#include "Dialogs/HelpTutDialog.h"
#include "Dialogs/HintTutDialog.h"
#include "Dialogs/SummaryDialog.h"
#include "Scenes/GameScene.h"
#include "Scenes/MenuScene.h"
#include "Scenes/SceneManager.h"
#include "UI/GameUI.h"
#include "UI/HelpSettingsPanels.h"
#include "UI/PanelServices.h"
#include "Utils/ContextSaver.h"
#include "Utils/SoundManager.h"

#include "platform/runtime/Application.h"

namespace GameAssembly {

namespace {

// The two screens the heads-up display moves to: a level of a set, and the main menu.
GameUI::SceneFactories screenFactories()
{
    GameUI::SceneFactories factories;
    // The set record is not needed here: the set's ID and the level index are enough for forLevel.
    factories.gameScene = [](const std::string& setID, unsigned levelIndex, const SetRecord& /*set*/) -> ScenePtr {
        return GameScene::forLevel(setID, levelIndex);
    };
    factories.menuScene = [](const std::optional<std::string>& toSet, int toPage) -> ScenePtr {
        return std::make_shared<MenuScene>(toSet, toPage);
    };
    return factories;
}

} // namespace

void buildManagers(TalvoroGame::Services& shared, bool lostContextHandling)
{
    // The order matters: each manager is handed the ones made before it.
    shared.sceneManager = std::make_shared<SceneManager>();
    // The raw pointer adds no ownership; the registry's shared handle has to keep the scene
    // manager alive for the display and the dialog manager.
    shared.ui = std::make_shared<GameUI>(shared.sceneManager.get());
    shared.ui->setPanels(
        std::make_shared<HelpSettingsPanels>(std::make_shared<ClientPanelServices>(), GameSettings::CONTACT_PAGE_URL));
    shared.ui->setSceneFactories(screenFactories());
    shared.dialogManager = std::make_shared<DialogManager>(shared.sceneManager.get(), shared.ui.get());
    // These two managers refer to each other. The dialog manager takes the scene manager in its
    // constructor, so the link back can only be set now.
    shared.sceneManager->setDialogManager(shared.dialogManager);
    shared.musicManager = std::make_shared<SoundManager>();
    shared.sfxManager = std::make_shared<SoundManager>();
    shared.contextSaver = std::make_shared<ContextSaver>(lostContextHandling);
}

ScenePtr mainMenu() { return std::make_shared<MenuScene>(); }

void installLevelHooks(services::RatePromptClient* ratePrompt, runtime::Application& app)
{
    // Levels count their wins on the rating prompt, shake their boards on the accelerometer and
    // show the tutorials and the summary.
    GameScene::Hooks levelHooks;
    levelHooks.ratePrompt = ratePrompt;
    levelHooks.accelerometer = &app.accelerometer();
    levelHooks.helpTutorial = [](std::function<void(bool)> callback) {
        return std::make_shared<HelpTutDialog>(std::move(callback));
    };
    levelHooks.hintTutorial = [](std::function<void()> callback) {
        return std::make_shared<HintTutDialog>(std::move(callback));
    };
    levelHooks.summary = [](const GameScene::SummaryRequest& win) {
        auto summary = std::make_shared<SummaryDialog>(nullptr, win.time, win.setID, static_cast<int>(win.levelIndex),
                                                       win.place, win.improved, win.callback);
        // The height is read here, while the concrete dialog type is still known, and travels
        // beside the handle.
        return GameScene::SummaryHandle{summary, summary->actualHeight()};
    };
    GameScene::setHooks(std::move(levelHooks));
}

// Installs an empty set in place of the old one; call it before the application or the prompt
// client goes away.
void clearLevelHooks() { GameScene::setHooks({}); }

} // namespace GameAssembly
