#pragma once

// The level fixture with what follows play: a dialog manager on the stage, the root's effect
// sounds, a storage file in a temporary directory, a fake rating prompt and stand-ins for the
// tutorials and the level summary installed as the level screen's hooks, and a way to place a
// tile on a slot as a drop does.

#include "LevelFixture.h"

#include "../../support/headless/GameStorage.h"
#include "../../support/headless/HeadlessApp.h"
#include "Dialogs/DialogManager.h"
#include "Dialogs/InfoDialog.h"
#include "Utils/LocalStorage.h"

#include "platform/services/RatePromptClient.h"

#include <string>
#include <vector>

namespace leveltest {

/// Counts the events a rating prompt is given.
class CountingRatePrompt : public services::RatePromptClient {
public:
    bool supported = true;
    int events = 0;
    bool isSupported() const override { return supported; }
    void create(const services::RatePromptSettings&) override {}
    void applicationLaunched() override {}
    void resetConditions() override {}
    void incrementEventCount() override { ++events; }
};

/// A dialog that stands in for the tutorials and the summary: it remembers its back key.
class StandInDialog : public Dialog {
public:
    StandInDialog() : Dialog(this) {}
    void backButtonHandler() override { ++backKeys; }
    int backKeys = 0;
};

class OutcomeFixture : public LevelFixture {
protected:
    static constexpr float SUMMARY_HEIGHT = 300;

    void SetUp() override
    {
        headless::openStorageIn(dir.path());
        LevelFixture::SetUp();
        stage->addChild(dialogs);
        // Played before: no first-play tutorial unless a test asks for it.
        TalvoroGame::setUserData({{"onboard_tutorial_spawn", true}, {"hints", 5}});

        GameScene::Hooks hooks;
        hooks.ratePrompt = &ratePrompt;
        hooks.helpTutorial = [this](std::function<void(bool)> callback) {
            helpTutorialCallback = std::move(callback);
            return helpTutorial = std::make_shared<StandInDialog>();
        };
        hooks.hintTutorial = [this](std::function<void()> callback) {
            hintTutorialCallback = std::move(callback);
            ++hintTutorials;
            return std::make_shared<StandInDialog>();
        };
        hooks.summary = [this](const GameScene::SummaryRequest& request) {
            summaries.push_back(request);
            summary = std::make_shared<StandInDialog>();
            return GameScene::SummaryHandle{summary, SUMMARY_HEIGHT};
        };
        GameScene::setHooks(hooks);
    }

    void extendServices(TalvoroGame::Services& services) override
    {
        dialogs = std::make_shared<DialogManager>(services.sceneManager.get(), services.ui.get());
        services.dialogManager = dialogs;
        for (const char* id : {"victory", "incorrect", "hint_sound", "slide_left", "slide_right", "menu_sound"})
            services.sfxManager->addSound(id, sDevice->makeSound(5000));
    }

    void TearDown() override
    {
        GameScene::setHooks({});
        dialogs->destroy();
        LevelFixture::TearDown();
        LocalStorage::reset();
    }

    /// Drops a free tile on a slot's centre, as a release there does, and waits until it has
    /// arrived (`settle`: and its placement tint has ended).
    void place(const std::shared_ptr<GameScene>& scene, const std::string& letterID, const std::string& slotID,
               bool settle = true)
    {
        LetterPtr tile = scene->letter(letterID);
        TileSlotPtr slot = scene->tile(slotID);
        ASSERT_TRUE(tile && slot);
        ASSERT_TRUE(tile->body()) << "tile " << letterID << " has no body to fly with";
        const display::Point centre = centreOf(*slot);
        scene->attemptLetterPlacement(tile, centre.x, centre.y);
        ASSERT_TRUE(tile->isGuiding());
        for (int i = 0; i < 150 && !tile->isPlaced(); ++i)
            advance(1.0 / 30);
        ASSERT_TRUE(tile->isPlaced()) << "tile " << letterID << " never arrived";
        if (settle)
            advance(0.1);
    }

    /// A tap (touch 7) at a stage point, and one at a slot's centre.
    void tap(display::Point at)
    {
        press(at.x, at.y, 7);
        lift(at.x, at.y, 7);
    }
    void tapSlot(const std::shared_ptr<GameScene>& scene, const std::string& slotID)
    {
        tap(centreOf(*scene->tile(slotID)));
    }

    static nlohmann::json& record() { return *TalvoroGame::userData(); }
    static GameUI& ui() { return *TalvoroGame::ui(); }

    headless::TempDir dir{"talvoro-level"};
    std::shared_ptr<DialogManager> dialogs;
    CountingRatePrompt ratePrompt;
    std::vector<GameScene::SummaryRequest> summaries;
    std::shared_ptr<StandInDialog> summary;
    std::shared_ptr<StandInDialog> helpTutorial;
    std::function<void(bool)> helpTutorialCallback;
    std::function<void()> hintTutorialCallback;
    int hintTutorials = 0;
};

} // namespace leveltest
