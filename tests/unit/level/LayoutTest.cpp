// Level set-up: letter records and the layout scale from the content tables, the board and its
// slots, given tiles, loose tiles at the spawn points and placed tiles restored from saved
// progress.
#include "LevelFixture.h"

#include <algorithm>
#include <set>
#include <utility>

using namespace leveltest;

namespace {

class LayoutTest : public LevelFixture {};

std::shared_ptr<GameScene> build(const LevelEntry& grids, const std::string& setID = "1")
{
    const SetRecord& set = *Config::setData(setID);
    return std::make_shared<GameScene>(setID, 0, grids, set.pattern, set.spawnLocations, set.spawnBoardY,
                                       set.bonusColumns, set.bonusRows);
}

} // namespace

TEST_F(LayoutTest, WorkedExampleOfSetOneWithFiveFreeLetters)
{
    useStageHeight(860); // available height 860 below a header of 0
    auto scene = build({{"WEe", "bid", "LaB"}});
    EXPECT_DOUBLE_EQ(scene->availableWidth(), 640);
    EXPECT_DOUBLE_EQ(scene->availableHeight(), 860);
    EXPECT_NEAR(scene->placementWidthPercent(), 0.812, 1e-9);
    EXPECT_NEAR(scene->placementHeightPercent(), 1.0, 1e-9);
    EXPECT_NEAR(scene->gameContentScale(), 1.14667, 1e-5);
}

TEST_F(LayoutTest, ScaleAndFractionsFollowTheFreeLetterCount)
{
    struct Case {
        const char* set;
        LevelGrid grid;
        double widthPercent, heightPercent, scale;
    };
    const Case cases[] = {
        // no free letter: only the entries with min 0; the small board's scale stops at 1.2
        {"1", {"WEB", "BID", "LAB"}, 0.656, 0.548, 1.2},
        // a 1 x 1 board can never exceed 1.2 either
        {"1", {"A"}, 0.656, 0.548, 1.2},
        // one free letter: rows entry min 1 applies (4 rows), columns stay at 3
        {"1", {"WEB", "BiD", "LAB"}, 0.656, 0.774, 1.2},
        // nine free letters: every entry, 5 x 5 layout cells of 128 x 192
        {"1", {"web", "bid", "lab"}, 1.0, 1.0, 128 * 0.86 / 120},
    };
    for (const Case& c : cases) {
        auto scene = build({c.grid}, c.set);
        EXPECT_NEAR(scene->placementWidthPercent(), c.widthPercent, 1e-9) << c.grid[0];
        EXPECT_NEAR(scene->placementHeightPercent(), c.heightPercent, 1e-9) << c.grid[0];
        EXPECT_NEAR(scene->gameContentScale(), c.scale, 1e-9) << c.grid[0];
    }
}

TEST_F(LayoutTest, LetterRecordsComeFromTheFirstGridInRowMajorOrder)
{
    auto scene = build({{"A0b", "c-D"}, {"A0x", "y-D"}});
    ASSERT_EQ(scene->solutions().size(), 2u);
    const auto& records = scene->letterRecords();
    ASSERT_EQ(records.size(), 5u); // the "0" cell is no letter
    const std::pair<const char*, bool> expected[] = {
        {"a", true}, {"b", false}, {"c", false}, {"-", false}, {"d", true}};
    for (std::size_t i = 0; i < records.size(); ++i) {
        EXPECT_EQ(records[i].id, std::to_string(i + 1));
        EXPECT_EQ(records[i].letter, expected[i].first);
        EXPECT_EQ(records[i].locked, expected[i].second) << records[i].letter;
    }
    EXPECT_EQ(records[1].x, 2u);
    EXPECT_EQ(records[1].y, 0u);
    EXPECT_EQ(records[3].x, 1u); // a character that is no letter is a free letter
    EXPECT_EQ(records[3].y, 1u);
}

TEST_F(LayoutTest, AnEmptyLevelIsRefusedWithAClearMessage)
{
    for (const LevelEntry& entry : {LevelEntry{}, LevelEntry{LevelGrid{}}}) {
        try {
            build(entry);
            ADD_FAILURE() << "an empty level was accepted";
        } catch (const std::invalid_argument& error) {
            EXPECT_EQ(error.what(), GameScene::EMPTY_LEVEL_ERROR);
        }
    }
}

TEST_F(LayoutTest, BuildingWritesTheLastLevelAndCountsTheSetsCompletedLevels)
{
    TalvoroGame::setUserData({{"levelCompleted", {{"1_0", 20}, {"1_5", 31}, {"2_0", 12}, {"1_2_3", 9}, {"11_1", 4}}}});
    const SetRecord& set = *Config::setData("1");
    GameScene scene("1", 7, set.levels[7], set.pattern, set.spawnLocations, set.spawnBoardY, set.bonusColumns,
                    set.bonusRows);
    EXPECT_EQ((*TalvoroGame::userData())["lastLevel"], "1_7");
    EXPECT_EQ(scene.startingSetCompletedCount(), 2u);
}

TEST_F(LayoutTest, TheFirstLevelLaysOutItsBoardSlotsAndGivenTiles)
{
    auto scene = enterLevel("1", 0); // WEE / BiD / LAB: one free letter, scale 1.2
    ASSERT_DOUBLE_EQ(scene->gameContentScale(), 1.2);
    ASSERT_EQ(scene->numChildren(), 3);
    EXPECT_EQ(scene->getChildAt(0), scene->boardLayer());
    EXPECT_EQ(scene->getChildAt(1), scene->physicsLayer());
    EXPECT_EQ(scene->getChildAt(2), scene->particleLayer());
    EXPECT_TRUE(scene->boardLayer()->isFlattened());

    // grid 489.6 x 468, board 20 larger, centred, its top at 0.05 / 0.774 of the height
    const auto& board = scene->boardBackground();
    EXPECT_NEAR(board->width(), 509.6, 1e-3);
    EXPECT_NEAR(board->height(), 488, 1e-3);
    EXPECT_NEAR(board->x(), 65.2, 1e-3);
    EXPECT_NEAR(board->y(), 0.05 / 0.774 * 960, 1e-3);
    EXPECT_FALSE(board->touchable());
    EXPECT_EQ(TalvoroGame::contextSaver()->references("BoardBackground_1_0"), 1u);

    ASSERT_EQ(scene->tiles().size(), 9u);
    const char* ids[] = {"0_0", "1_0", "2_0", "0_1", "1_1", "2_1", "0_2", "1_2", "2_2"};
    for (std::size_t i = 0; i < 9; ++i) {
        const TileSlot& slot = *scene->tiles()[i];
        EXPECT_EQ(slot.id(), ids[i]);
        EXPECT_EQ(slot.xCoord(), static_cast<int>(i % 3));
        EXPECT_EQ(slot.yCoord(), static_cast<int>(i / 3));
        EXPECT_NEAR(slot.width(), 156, 1e-3);
        EXPECT_NEAR(slot.height(), 148.8, 1e-3);
        // cells of 163.2 x 156 from the grid's corner (75.2, board y + 10)
        EXPECT_NEAR(slot.x(), 78.8 + 163.2 * (i % 3), 1e-3) << ids[i];
        EXPECT_NEAR(slot.y(), board->y() + 13.6 + 156 * (i / 3), 1e-3) << ids[i];
        EXPECT_EQ(slot.globalX(), slot.x());
        EXPECT_EQ(slot.globalY(), slot.y());
        EXPECT_EQ(slot.parent(), scene->boardLayer().get());
        EXPECT_FALSE(slot.touchable());
    }

    // the eight given letters stand gold on their own cells in the board layer
    for (const LetterPtr& tile : scene->letters()) {
        const TileSlot& slot =
            *scene->tile(std::to_string(tile->letterData().x) + "_" + std::to_string(tile->letterData().y));
        if (tile->letterData().letter == "i") {
            EXPECT_FALSE(slot.placedLetterID());
            continue;
        }
        EXPECT_TRUE(tile->isLocked());
        EXPECT_EQ(slot.placedLetterID(), tile->letterID());
        EXPECT_TRUE(slot.isLocked());
        EXPECT_EQ(tile->currentColor(), Letter::TileColorLocked);
        EXPECT_EQ(tile->parent(), scene->boardLayer().get());
        EXPECT_FLOAT_EQ(tile->x(), centreOf(slot).x);
        EXPECT_FLOAT_EQ(tile->y(), centreOf(slot).y);
        EXPECT_FALSE(tile->body());
    }
}

TEST_F(LayoutTest, ABoardWithoutBoardYIsCentredOnTheStage)
{
    const SetRecord& set = *Config::setData("1");
    auto scene = enter(std::make_shared<GameScene>("1", 0, LevelEntry{{"AB", "CD"}}, set.pattern, set.spawnLocations,
                                                   0.0, set.bonusColumns, set.bonusRows));
    const auto& board = scene->boardBackground();
    EXPECT_NEAR(board->y() + board->height() / 2, 480, 1e-3);
    EXPECT_NEAR(board->x() + board->width() / 2, 320, 1e-3);
}

namespace {

// Where the tiles were put, read before any frame lets them drift, and their stacking order.
std::set<std::pair<int, int>> positions(const GameScene& scene, std::size_t from = 0)
{
    std::set<std::pair<int, int>> found;
    const auto& layer = scene.physicsLayer()->children();
    for (std::size_t i = from; i < layer.size(); ++i)
        found.insert({static_cast<int>(std::lround(layer[i]->x())), static_cast<int>(std::lround(layer[i]->y()))});
    return found;
}

std::set<std::pair<int, int>> spawnPoints(std::size_t count, double widthPercent, double heightPercent)
{
    const SetRecord& set = *Config::setData("1");
    std::set<std::pair<int, int>> expected;
    for (std::size_t k = 0; k < count; ++k)
        expected.insert({static_cast<int>(std::lround(320 + set.spawnLocations[k].x / widthPercent * 320)),
                         static_cast<int>(std::lround(set.spawnLocations[k].y / heightPercent * 960))});
    return expected;
}

std::vector<std::string> stacking(const GameScene& scene)
{
    std::vector<std::string> ids;
    for (const auto& child : scene.physicsLayer()->children())
        ids.push_back(std::static_pointer_cast<Letter>(child)->letterID());
    return ids;
}

} // namespace

TEST_F(LayoutTest, FreeTilesStartAtTheSetsSpawnPointsInARandomOrder)
{
    auto scene = slideIn(makeGrid({{"WEe", "bid", "LaB"}})); // 5 free letters: fractions 0.812 and 1.0
    EXPECT_EQ(positions(*scene), spawnPoints(5, 0.812, 1.0));
    for (const LetterPtr& tile : scene->letters())
        if (!tile->isLocked()) {
            EXPECT_EQ(tile->parent(), scene->physicsLayer().get());
            EXPECT_EQ(tile->currentColor(), Letter::TileColorFree);
        }
    const std::vector<std::string> first = stacking(*scene);
    advance(2.0);

    // another entry draws another order
    auto again = slideIn(makeGrid({{"WEe", "bid", "LaB"}}));
    EXPECT_NE(stacking(*again), first);
}

TEST_F(LayoutTest, SavedPlacementsComeBackPlacedAndTakeNoSpawnPoint)
{
    // letters: 1 w, 2 e, 3 b, 4 b, 5 i, 6 d, 7 l, 8 a, 9 b; slot "9_9" does not exist
    TalvoroGame::setUserData(
        {{"levelProgress", {{"1_0", {{"placedTiles", {{"5", "1_1"}, {"7", "0_2"}, {"2", "9_9"}}}, {"time", 42.5}}}}}});
    auto scene = slideIn(makeGrid({{"web", "bid", "lab"}}));

    EXPECT_DOUBLE_EQ(scene->timeStartValue(), 42.5);
    const auto& layer = scene->physicsLayer()->children();
    ASSERT_EQ(layer.size(), 9u);
    std::set<std::string> bottom;
    for (std::size_t i = 0; i < 2; ++i)
        bottom.insert(std::static_pointer_cast<Letter>(layer[i])->letterID());
    EXPECT_EQ(bottom, (std::set<std::string>{"5", "7"}));
    for (const auto& [letterID, slotID] : {std::pair{"5", "1_1"}, std::pair{"7", "0_2"}}) {
        LetterPtr tile = scene->letter(letterID);
        TileSlotPtr slot = scene->tile(slotID);
        EXPECT_TRUE(tile->isPlaced());
        EXPECT_EQ(tile->currentColor(), Letter::TileColorPlaced);
        EXPECT_FALSE(tile->colorTween());
        EXPECT_EQ(slot->placedLetterID(), letterID);
        EXPECT_FLOAT_EQ(tile->x(), centreOf(*slot).x);
        EXPECT_FLOAT_EQ(tile->y(), centreOf(*slot).y);
    }
    // the seven others, the one saved on a missing slot included, take spawn points 0..6
    EXPECT_EQ(positions(*scene, 2), spawnPoints(7, 1.0, 1.0));
    EXPECT_FALSE(scene->letter("2")->isPlaced());

    // the slide ends: the restored tiles got no bodies, the free ones did
    advance(2.0);
    EXPECT_FALSE(scene->letter("5")->body());
    EXPECT_TRUE(scene->letter("1")->body());
}

TEST_F(LayoutTest, TwoSavedTilesOnOneSlotLeaveOnlyOneThere)
{
    TalvoroGame::setUserData({{"levelProgress", {{"1_0", {{"placedTiles", {{"5", "1_1"}, {"3", "1_1"}}}}}}}});
    auto scene = enterGrid({{"web", "bid", "lab"}});
    const int placed =
        static_cast<int>(scene->letter("5")->isPlaced()) + static_cast<int>(scene->letter("3")->isPlaced());
    EXPECT_EQ(placed, 1);
    EXPECT_TRUE(scene->tile("1_1")->placedLetterID());
    EXPECT_DOUBLE_EQ(scene->timeStartValue(), 0);
}

// Whichever comes first in the random tile order, a given tile keeps its cell against a loose tile
// saved on it, and the loose tile starts free.
TEST_F(LayoutTest, ASavedLooseTileOnAGivenTilesCellStartsFree)
{
    // 1 W and 7 L are given; 3 e and 8 a are loose
    for (unsigned seed = 1; seed <= 12; ++seed) {
        SCOPED_TRACE(seed);
        LevelRandom::seed(seed);
        TalvoroGame::setUserData({{"levelProgress", {{"1_0", {{"placedTiles", {{"3", "0_0"}, {"8", "0_2"}}}}}}}});
        auto scene = slideIn(makeGrid({{"WEe", "bid", "LaB"}}));
        for (const auto& [given, slotID] : {std::pair{"1", "0_0"}, std::pair{"7", "0_2"}}) {
            EXPECT_EQ(scene->tile(slotID)->placedLetterID(), given);
            EXPECT_TRUE(scene->tile(slotID)->isLocked());
            EXPECT_TRUE(scene->letter(given)->isLocked());
        }
        for (const char* loose : {"3", "8"}) {
            EXPECT_FALSE(scene->letter(loose)->isPlaced()) << loose;
            EXPECT_EQ(scene->letter(loose)->parent(), scene->physicsLayer().get()) << loose;
        }
        advance(2.0);
        EXPECT_TRUE(scene->letter("3")->body()) << "the loose tile floats";
    }
}

TEST_F(LayoutTest, FreeTilesGetTheirBodiesAFifthOfASecondAfterLoading)
{
    auto scene = slideIn(GameScene::forLevel("1", 0));
    LetterPtr free = scene->letter("5");
    EXPECT_FALSE(free->body());
    EXPECT_FLOAT_EQ(free->scaleX(), 1.2f);
    advance(0.25);
    ASSERT_TRUE(free->body());
    EXPECT_FLOAT_EQ(free->scaleX(), 1.0f);
    EXPECT_FLOAT_EQ(free->letterText()->scaleX(), 1.2f);
    EXPECT_FALSE(scene->gameActive()); // the slide still runs
    advance(2.0);
    EXPECT_TRUE(scene->gameActive());
}

TEST_F(LayoutTest, LeavingTheLevelReleasesTilesSlotsAndTheBoardTexture)
{
    auto scene = enterLevel("1", 0);
    LetterPtr tile = scene->letter("1");
    sceneManager->transitionToScene(std::make_shared<BlankScene>(), true,
                                    std::make_shared<SceneSlideTransition>("x", 1.6));
    advance(2.0);
    EXPECT_TRUE(scene->letters().empty());
    EXPECT_TRUE(scene->tiles().empty());
    EXPECT_TRUE(tile->isDisposed());
    EXPECT_EQ(TalvoroGame::contextSaver()->references("BoardBackground_1_0"), 0u);
}

TEST_F(LayoutTest, EmptyingTheStackWithTheLevelShownReleasesItsTiles)
{
    auto scene = enterLevel("1", 0);
    LetterPtr tile = scene->letter("5");
    const display::Point at{tile->x(), tile->y()};
    press(at.x, at.y); // a finger holds the tile while the stack goes
    sceneManager->destroy();
    EXPECT_TRUE(tile->isDisposed());
    EXPECT_FALSE(tile->hasEventListener(display::TouchEvent::TOUCH));
    move(at.x + 50, at.y);
    lift(at.x + 50, at.y);
    scene.reset();
    advance(0.5);
}
