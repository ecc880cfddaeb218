#pragma once

#include "PlayerRecord.h"

#include "Scenes/LevelListing.h"
#include "Scenes/LevelPageListing.h"
#include "Scenes/Scene.h"
#include "Scenes/SetListing.h"
#include "UI/GameUI.h"

#include "platform/animation/CancellationScope.h"
#include "platform/animation/Tween.h"
#include "platform/display/Sprite.h"
#include "platform/display/TouchEvent.h"

#include <nlohmann/json.hpp>

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class S_UIScrollContainer;
struct SetRecord;

/// The main menu: the scene after Play, after a return from a level and after the player's
/// data is cleared. Under the heads-up display's menu header it holds two panels that take
/// turns on the screen: the sets panel (a scrolling list of the sets with their progress, then a
/// row of links to the maker's other games) and the levels panel (a pager of the chosen set's
/// level pages, 16 levels a page, with dots under it). Choosing a set slides the sets panel out
/// to the left and the levels panel in from the right; a page's back arrow or the back key slides
/// them back. A tap on an open level starts it as a level screen sliding in from the right.
///
/// On the first play (the player record has no `onboard_tutorial_spawn`) only set "1" and its
/// first level can be chosen.
class MenuScene : public Scene, public GameUI::MenuScreen {
public:
    static constexpr double SET_HEIGHT_SPACING_PERCENT = 0.08900523560209424;
    static constexpr double SET_WIDTH_SPACING_PERCENT = 0.0875;
    static constexpr double TARGET_LEVEL_SCROLLER_HEIGHT = 716;
    static constexpr double TARGET_LEVEL_SCROLLER_PAGE_WIDTH = 550;
    static constexpr int LEVELS_PER_PAGE = PlayerRecord::LEVELS_PER_PAGE;
    static constexpr int LEVEL_COLUMNS = 4;
    /// Never-played levels that a page opens at most.
    static constexpr int OPEN_PLACES_PER_PAGE = 8;

    /// Level button pictures, one per state.
    static inline const std::string LEVEL_COMPLETED = "LevelCompleted";
    static inline const std::string LEVEL_STARTED = "LevelStarted";
    static inline const std::string LEVEL_UNSEEN = "LevelUnseen";
    static inline const std::string LEVEL_LOCKED = "LevelLocked";

    /// Store pages of the more-games row: the maker's publisher page and the two promoted games,
    /// on Android and elsewhere.
    static inline const std::string PUBLISHER_URL_ANDROID = "https://play.google.com/store/search?q=pub:Talvoro+Games";
    static inline const std::string PUBLISHER_URL_APPLE = "https://apps.apple.com/developer/talvoro-games/id1000000000";
    static inline const std::string VANTLE_URL_ANDROID =
        "https://play.google.com/store/apps/details?id=app.talvoro.vantle";
    static inline const std::string VANTLE_URL_APPLE = "https://apps.apple.com/app/vantle/id1000000001";
    static inline const std::string OMBRELL_URL_ANDROID =
        "https://play.google.com/store/apps/details?id=app.talvoro.ombrell";
    static inline const std::string OMBRELL_URL_APPLE = "https://apps.apple.com/app/ombrell/id1000000002";

    /// Where the panels stand, computed at every load (whole numbers).
    struct Layout {
        int rightSetOnscreenX = 0;
        int rightSetOnscreenY = 0;
        int leftSetOffscreenX = 0;
        int leftSetOffscreenY = 0;
        int setsOffscreenVertX = 0;
        int setsOffscreenVertY = 0;
        int rightLevelsOnscreenX = 0;
        int rightLevelsOnscreenY = 0;
        int rightLevelsOffscreenX = 0;
        int rightLevelsOffscreenY = 0;
    };

    /// A menu on the sets list; with `toSet` and a `toPage` other than -1 it opens on that set's
    /// level page instead.
    explicit MenuScene(std::optional<std::string> toSet = std::nullopt, int toPage = -1);
    ~MenuScene() override;

    // --- Scene hooks --------------------------------------------------------------------------

    void sceneTransitionStarting(bool isNewScene) override;
    void sceneTransitionEnding(bool isNewScene) override;
    /// 1 while a transition runs, a heads-up panel is open or a panel moves; 1 after handing the
    /// key to a shown dialog; 1 after going back from the level pages to the sets; else 2.
    unsigned backButtonHandler() override;
    void dialogActivating() override {}
    void dialogDeactivating() override {}
    void destroy() override;

    /// Whether one of the panel moves (to the level pages, back, the bounce-in) runs.
    bool isPanelMoving() const override;

    // --- Sets panel ----------------------------------------------------------------------------

    /// A row of the sets list for a set; `progress` below 0 counts the set's completed levels
    /// in the player record.
    SetListingPtr createSetListing(const std::string& setID, const SetRecord& set, const nlohmann::json& record,
                                   int progress = -1);
    /// A set row was touched: on a completed tap, opens the set's level pages.
    void setListingHandler(const display::TouchEvent& event, const SetListingPtr& row);
    /// Back from the level pages to the sets list.
    void levelsBackHandler();
    /// The more-games button (also reached by touches on its icons, after them).
    void moreGamesHandler(const display::TouchEvent& event);
    /// The icon of the first promoted game.
    void vantleHandler(const display::TouchEvent& event);
    /// The icon of the second promoted game.
    void theOmbrellHandler(const display::TouchEvent& event);

    // --- Level pages ---------------------------------------------------------------------------

    /// Selects a set for the pager: a new set loads its background and builds its pages on page
    /// 0; the set already selected keeps its pages and page; an unknown set clears the selection.
    void updateGameListing(const std::string& setID);
    /// Builds the pages of a set (nothing for an unknown set).
    void loadLevels(const std::string& setID);
    /// Redraws the dots under the pager.
    void levelScrollerSlideComplete();
    /// A level button was touched: on a completed tap on an open level, starts it.
    void levelListingHandler(const display::TouchEvent& event, const LevelListingPtr& button);

    // --- State, for the heads-up display and tests --------------------------------------------

    const std::optional<std::string>& loadToSet() const { return mLoadToSet; }
    int loadToPage() const { return mLoadToPage; }
    bool showTutorialFlow() const { return mShowTutorialFlow; }
    const Layout& layout() const { return mLayout; }
    double setsScale() const { return mSetsScale; }
    double levelScrollerScale() const { return mLevelScrollerScale; }
    const display::SpritePtr& setsPanel() const { return mSetsPanel; }
    const display::SpritePtr& levelsPanel() const { return mLevelsPanel; }
    const std::shared_ptr<S_UIScrollContainer>& setScroller() const { return mSetScroller; }
    const std::shared_ptr<S_UIScrollContainer>& levelScroller() const { return mLevelScroller; }
    const display::TextFieldPtr& setsTitle() const { return mSetsTitle; }
    const std::map<std::string, SetListingPtr>& setListingObjects() const { return mSetListingObjects; }
    const display::SpritePtr& moreGamesRow() const { return mMoreGamesRow; }
    const display::ImagePtr& moreGamesButton() const { return mMoreGamesButton; }
    const display::ImagePtr& vantleIcon() const { return mVantleIcon; }
    const display::ImagePtr& ombrellIcon() const { return mOmbrellIcon; }
    const std::optional<std::string>& selectedSetID() const { return mSelectedSetID; }
    const std::map<int, LevelPageListingPtr>& levelPageObjects() const { return mLevelPageObjects; }
    const std::vector<LevelListingPtr>& levelListings() const { return mLevelListings; }
    unsigned levelPageCount() const { return mLevelPageCount; }
    unsigned totalPaginationWidth() const { return mTotalPaginationWidth; }
    const std::vector<double>& paginationXValues() const { return mPaginationXValues; }
    const display::SpritePtr& levelPaginationDots() const { return mLevelPaginationDots; }

protected:
    void load(const ScenePtr& prevScene, bool willAnimate) override;
    void preUnload(const ScenePtr& newScene) override;

private:
    void loadCompleted(const ScenePtr& prevScene, bool showSetsPanel);
    void buildSetsPanel();
    void buildLevelScroller();
    void computeLayout();
    void addMoreGamesRow(float y);
    void playMenuMusic();
    void startBounceIn();
    bool opensOnLevelPages() const;
    void placePanelsForLevelPages();
    void placePanelsForSets(bool setsVisible);
    bool tapsRefused() const;
    bool isTapOn(const display::TouchEvent& event, const display::DisplayObject& target) const;
    void openStoreLink(const std::string& androidUrl, const std::string& otherUrl);
    void cancelSideMoves();
    animation::TweenPtr movePanel(const display::SpritePtr& panel, float x, float y, double duration,
                                  const std::string& easing);
    void flattenForSlide();
    void unflattenAfterSlide();
    void clearLevelPages();
    static unsigned completedInSet(const nlohmann::json& record, const std::string& setID);
    static nlohmann::json* ensureLevelTables();

    std::optional<std::string> mLoadToSet;
    int mLoadToPage = -1;
    bool mShowTutorialFlow = false;
    Layout mLayout;
    double mSetsScale = 1;
    display::SpritePtr mSetsPanel;
    display::SpritePtr mLevelsPanel;
    std::shared_ptr<S_UIScrollContainer> mSetScroller;
    display::TextFieldPtr mSetsTitle;
    std::map<std::string, SetListingPtr> mSetListingObjects;
    display::SpritePtr mMoreGamesRow;
    display::ImagePtr mMoreGamesButton;
    display::ImagePtr mVantleIcon;
    display::ImagePtr mOmbrellIcon;
    bool mBlockMoreGames = false;

    std::shared_ptr<S_UIScrollContainer> mLevelScroller;
    double mLevelScrollerScale = 1;
    std::optional<std::string> mSelectedSetID;
    std::map<int, LevelPageListingPtr> mLevelPageObjects;
    std::vector<LevelListingPtr> mLevelListings;
    unsigned mLevelPageCount = 0;
    unsigned mTotalPaginationWidth = 0;
    std::vector<double> mPaginationXValues;
    display::SpritePtr mLevelPaginationDots;

    animation::TweenPtr mLeftMove;
    animation::TweenPtr mRightMove;
    animation::TweenPtr mBounceMove;
    animation::CancellationScope mScope;
};
