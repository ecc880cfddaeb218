#pragma once

#include "../hud/HudFixture.h"

#include "Dialogs/DialogArt.h"
#include "Scenes/LevelListing.h"
#include "Scenes/LevelPageListing.h"
#include "Scenes/MenuScene.h"
#include "Scenes/SetListing.h"
#include "UI/widgets/S_UIScrollContainer.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace menutest {

/// The heads-up display's test world (stage, hand-stepped clock, game pictures and font, silent
/// effects, a storage file in a temporary directory, stand-in panels and screen builders) with
/// the main menu on it, and every page the menu opens recorded instead of opened.
class MenuFixture : public hudtest::HudFixture {
public:
    void installServices(TalvoroGame::Services services) override
    {
        services.stageHeight = stageHeight();
        services.openURL = [this](const std::string& url) {
            openedUrls.push_back(url);
            return true;
        };
        HudFixture::installServices(std::move(services));
    }

    /// The logical stage height the game is told (the stage itself stays 960 high).
    virtual int stageHeight() const { return STAGE_HEIGHT; }

    nlohmann::json& record() { return *TalvoroGame::userData(); }
    /// A player who has had the first play (no tutorial flow).
    void pastTutorial() { record()["onboard_tutorial_spawn"] = true; }
    void complete(const std::string& set, int index)
    {
        record()[PlayerRecord::LEVEL_COMPLETED][PlayerRecord::levelKey(set, index)] = 12;
    }
    void start(const std::string& set, int index)
    {
        record()[PlayerRecord::LEVEL_PROGRESS][PlayerRecord::levelKey(set, index)] = {
            {"placedTiles", nlohmann::json::object()}, {"time", 3.5}};
    }

    /// The menu as Play loads it: at once, then 0.2 s hidden and the 1.5 s bounce-in, all over.
    std::shared_ptr<MenuScene> openMenu(std::optional<std::string> toSet = std::nullopt, int toPage = -1)
    {
        menu = std::make_shared<MenuScene>(std::move(toSet), toPage);
        sceneManager->loadNewScene(menu);
        advance(1.8);
        takeSounds();
        return menu;
    }
    /// The menu as a return from a level brings it: sliding in over a level of `toSet`.
    std::shared_ptr<MenuScene> arriveFromLevel(std::optional<std::string> toSet, int toPage)
    {
        show(std::make_shared<hudtest::StubLevel>(toSet.value_or("1"), 0));
        menu = std::make_shared<MenuScene>(std::move(toSet), toPage);
        sceneManager->transitionToScene(menu, true, std::make_shared<SceneSlideTransition>("x", 1.6, true));
        advance(2);
        takeSounds();
        return menu;
    }
    /// A tap on the centre of a display object, the moves it starts run to their end.
    void tapAndSettle(const display::DisplayObject& object)
    {
        tapCentre(object);
        advance(0.8);
    }
    /// Opens a set's pages from the sets list.
    void chooseSet(const std::string& set)
    {
        tapAndSettle(*menu->setListingObjects().at(set));
        takeSounds();
    }

    /// The state pictures of the built level buttons, one letter each: C completed, S started,
    /// U unseen, L locked.
    std::string states() const
    {
        std::string letters;
        for (const LevelListingPtr& button : menu->levelListings())
            letters += button->state().substr(5, 1);
        return letters;
    }
    /// The number a level button shows, or null when it shows none.
    static display::TextField* number(const LevelListing& button)
    {
        for (const display::DisplayObjectPtr& child : button.children())
            if (auto* text = dynamic_cast<display::TextField*>(child.get()))
                return text;
        return nullptr;
    }

    std::shared_ptr<MenuScene> menu;
    std::vector<std::string> openedUrls;
};

} // namespace menutest
