// The baked atlases and pictures against the picture table and the rules of the look.

#include "PackFiles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>

using namespace packtest;

namespace {

// Loads the table, four descriptors and four page images once for the whole suite and keeps them
// in static members, since decoding the pages for each test would be slow. The tests share this
// data and must only read it.
class PicturePack : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // IMG_Init returns the formats that are ready, so the PNG flag must come back before any
        // page is decoded.
        ASSERT_EQ(IMG_Init(IMG_INIT_PNG), IMG_INIT_PNG);
        table = readTable();
        ui = readAtlas("UI_AtlasXML.xml");
        game = readAtlas("Game_AtlasXML.xml");
        splash = readAtlas("Splash_AtlasXML.xml");
        panel = readAtlas("Panel_AtlasXML.xml");
        uiImage = readPng("UI_Layer.png");
        gameImage = readPng("Game_Layer.png");
        splashImage = readPng("Splash_Layer.png");
        panelImage = readPng("Panel_Layer.png");
    }
    static void TearDownTestSuite() { IMG_Quit(); }

    // Any destination other than the three named falls through to the game atlas. Rows from the
    // table therefore have to pass isAtlas or isSmallPage first, or a background would be looked
    // up among the game's regions.
    static const Atlas& atlasOf(const std::string& destination)
    {
        return destination == "UI_Layer"       ? ui
               : destination == "Splash_Layer" ? splash
               : destination == "Panel_Layer"  ? panel
                                               : game;
    }
    // Follows the same choice as atlasOf, so a region found there is always read from the matching
    // image.
    static const Image& imageOf(const std::string& destination)
    {
        return destination == "UI_Layer"       ? uiImage
               : destination == "Splash_Layer" ? splashImage
               : destination == "Panel_Layer"  ? panelImage
                                               : gameImage;
    }

    static inline std::vector<TableRow> table;
    static inline Atlas ui, game, splash, panel;
    static inline Image uiImage, gameImage, splashImage, panelImage;
};

// The baker's own region on every page.
const std::string WHITE_SQUARE = "WhiteSquare";

// Tells rows that are regions of a page from rows baked as a PNG of their own, such as those with
// the destination "background".
bool isAtlas(const std::string& destination)
{
    return destination == "UI_Layer" || destination == "Game_Layer" || destination == "Splash_Layer" ||
           destination == "Panel_Layer";
}

// The pictures drawn together on a page of their own (rather than the UI and Game page).
bool isSmallPage(const std::string& destination)
{
    return destination == "Splash_Layer" || destination == "Panel_Layer";
}

// The normal picture's name of a pressed one ("...Selected"), or "" for any other name.
std::string normalNameOf(const std::string& name)
{
    const std::string suffix = "Selected";
    // The name must be longer than the suffix, so "Selected" alone does not count as pressed.
    // "PlayBtnSelected" has 15 characters, and dropping 8 leaves "PlayBtn".
    if (name.size() <= suffix.size() || name.compare(name.size() - suffix.size(), suffix.size(), suffix) != 0)
        return "";
    return name.substr(0, name.size() - suffix.size());
}

// Mean luminance (0..1) of the opaque pixels of a rectangle of an image.
double meanLuminance(const Image& image, int x0, int y0, int w, int h)
{
    double sum = 0;
    int count = 0;
    for (int y = y0; y < y0 + h; ++y) {
        for (int x = x0; x < x0 + w; ++x) {
            const uint8_t* p = image.at(x, y);
            // Leaves out transparent and half-transparent pixels, whose stored colour says little
            // about what is seen.
            if (p[3] < 200)
                continue;
            // The Rec. 709 weights add up to 1, so white gives 1 and black 0. They are applied to
            // the stored values without undoing the gamma, so thresholds used with this function
            // are on that scale.
            sum += (0.2126 * p[0] + 0.7152 * p[1] + 0.0722 * p[2]) / 255.0;
            ++count;
        }
    }
    // With no opaque pixel there is no mean; -1 lies outside 0..1 and so marks that case.
    return count ? sum / count : -1;
}

} // namespace

TEST_F(PicturePack, EveryTableNameIsInItsAtlasAtItsSize)
{
    ASSERT_EQ(ui.imagePath, "UI_Layer.png");
    ASSERT_EQ(game.imagePath, "Game_Layer.png");
    ASSERT_EQ(splash.imagePath, "Splash_Layer.png");
    ASSERT_EQ(panel.imagePath, "Panel_Layer.png");
    // Counts the table's rows per page, so the totals below catch a row that was dropped or given
    // another destination, which the lookups alone would not.
    std::map<std::string, int> count;
    for (const auto& row : table) {
        if (!isAtlas(row.destination))
            continue;
        ++count[row.destination];
        // Looks in the atlas the row names, so a picture packed on the wrong page counts as
        // missing.
        const Region* region = atlasOf(row.destination).find(row.name);
        ASSERT_NE(region, nullptr) << row.name << " missing from " << row.destination;
        EXPECT_EQ(region->width, row.width) << row.name;
        EXPECT_EQ(region->height, row.height) << row.name;
    }
    EXPECT_EQ(count["UI_Layer"], 51);
    EXPECT_EQ(count["Game_Layer"], 31);
    EXPECT_EQ(count["Splash_Layer"], 3);
    EXPECT_EQ(count["Panel_Layer"], 9);
    // Beside the table's pictures, each page lists its white square once: the UI and Game page
    // with the Game_Layer regions.
    EXPECT_EQ(ui.regions.size(), 51u);
    EXPECT_EQ(game.regions.size(), 31u + 1);
    EXPECT_EQ(splash.regions.size(), 3u + 1);
    EXPECT_EQ(panel.regions.size(), 9u + 1);
    // The shared page's square belongs to the Game_Layer list; a second entry here would make the
    // bare name ambiguous.
    EXPECT_EQ(ui.find(WHITE_SQUARE), nullptr);
}

// Each page holds an opaque white square, with its bleed border white too, so a quad drawn at its
// centre is plain white at any filtering; and no page is larger than it needs to be.
TEST_F(PicturePack, EveryPageHasAWhiteSquareAndIsNoLargerThanNeeded)
{
    struct Case {
        const char* page;
        const Atlas* atlas;
        const Image* image;
    };
    // UI_Layer has no case of its own because its page is checked through Game_Layer.
    const Case cases[] = {{"Game_Layer", &game, &gameImage},
                          {"Splash_Layer", &splash, &splashImage},
                          {"Panel_Layer", &panel, &panelImage}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.page);
        const Region* r = c.atlas->find(WHITE_SQUARE);
        ASSERT_NE(r, nullptr);
        EXPECT_GE(r->width, 8);
        EXPECT_GE(r->height, 8);
        // Takes in two pixels of border on each side: a square at x 10 that is 8 wide is scanned
        // from x 8 to 19.
        for (int y = r->y - 2; y < r->y + r->height + 2; ++y)
            for (int x = r->x - 2; x < r->x + r->width + 2; ++x) {
                const uint8_t* p = c.image->at(x, y);
                // The bitwise AND of four bytes is 255 only if each of them is 255, so one
                // comparison covers white and opaque.
                ASSERT_EQ(p[0] & p[1] & p[2] & p[3], 255) << x << "," << y;
            }
        // The page ends within a few pixels (bleed, gap, rounding to 8) of its lowest region.
        int bottom = 0;
        for (const auto& region : c.atlas->regions)
            bottom = std::max(bottom, region.y + region.height);
        // The UI regions lie on the same page and may reach lower than the game's own, so they
        // count towards its bottom edge.
        if (c.atlas == &game)
            for (const auto& region : ui.regions)
                bottom = std::max(bottom, region.y + region.height);
        // Allows 2 for the bleed, 1 for the gap and up to 7 for rounding. With a lowest edge at
        // 500, a page of 504 passes and one of 512 fails.
        EXPECT_LE(c.image->height, bottom + 2 + 1 + 7);
        EXPECT_LE(c.image->width, 2048);
        EXPECT_LE(c.image->height, 2048);
    }
    // The two small pages are packed on their width as well: little of either is left empty.
    for (const auto* atlas : {&splash, &panel}) {
        const Image& image = atlas == &splash ? splashImage : panelImage;
        long boxes = 0;
        // Each side grows by 5: two pixels of bleed at either end and one of gap. A region of 100
        // by 50 counts as 105 * 55 = 5775.
        for (const auto& region : atlas->regions)
            boxes += static_cast<long>(region.width + 5) * (region.height + 5); // with bleed and gap
        // The page may be at most a fifth larger than its padded regions together. Multiplying
        // before dividing keeps the whole-number limit from being rounded too early.
        EXPECT_LE(static_cast<long>(image.width) * image.height, boxes * 6 / 5) << atlas->imagePath;
    }
}

TEST_F(PicturePack, NoNameIsDuplicatedExceptTheTwoSharedHeaderPictures)
{
    std::set<std::string> uiNames, gameNames, smallPageNames;
    for (const auto& r : ui.regions)
        EXPECT_TRUE(uiNames.insert(r.name).second) << r.name << " twice in UI_Layer";
    for (const auto& r : game.regions)
        EXPECT_TRUE(gameNames.insert(r.name).second) << r.name << " twice in Game_Layer";
    // Both small pages feed one set, so a name used on the two of them fails as well. The white
    // square is left out because each page has one.
    for (const auto* atlas : {&splash, &panel})
        for (const auto& r : atlas->regions)
            if (r.name != WHITE_SQUARE) {
                EXPECT_TRUE(smallPageNames.insert(r.name).second) << r.name << " twice on the small pages";
                // A bare name finds one picture, whichever atlas it looks in.
                EXPECT_EQ(uiNames.count(r.name) + gameNames.count(r.name), 0u) << r.name;
            }
    // Three splash pictures and nine panel pictures.
    EXPECT_EQ(smallPageNames.size(), 12u);
    std::set<std::string> shared;
    for (const auto& name : uiNames)
        if (gameNames.count(name))
            shared.insert(name);
    // Comparing the whole set fails on a new shared name and also when one of these two disappears
    // from either atlas.
    EXPECT_EQ(shared, (std::set<std::string>{"MenuBackArrow", "MenuHintIcon"}));
    // Single pictures are looked up before the atlases, so no region may share their names.
    for (const auto& row : table) {
        if (isAtlas(row.destination))
            continue;
        EXPECT_EQ(uiNames.count(row.name) + gameNames.count(row.name), 0u) << row.name;
    }
    // The pressed Play picture must be a region of exactly one of the two atlases, although its
    // normal picture lies on the splash page.
    EXPECT_EQ(uiNames.count("PlayBtnSelected") + gameNames.count("PlayBtnSelected"), 1u);
}

// The picture is baked into both lists, so either copy may be drawn; they must not differ visibly
// or otherwise.
TEST_F(PicturePack, BackArrowIsPixelIdenticalInBothAtlases)
{
    const Region* a = ui.find("MenuBackArrow");
    const Region* b = game.find("MenuBackArrow");
    ASSERT_TRUE(a && b);
    ASSERT_EQ(a->width, b->width);
    ASSERT_EQ(a->height, b->height);
    int differing = 0;
    // Compares all four bytes of a pixel at once, so a difference in alpha counts, and so does a
    // colour stored under full transparency.
    for (int y = 0; y < a->height; ++y)
        for (int x = 0; x < a->width; ++x)
            differing += memcmp(uiImage.at(a->x + x, a->y + y), gameImage.at(b->x + x, b->y + y), 4) != 0;
    EXPECT_EQ(differing, 0);
}

TEST_F(PicturePack, RegionsLieInsideTheirAtlasWithoutOverlapping)
{
    // The address of the atlas selects the image whose size limits its regions.
    for (const auto* pair : {&ui, &game, &splash, &panel}) {
        const Image& image = pair == &ui       ? uiImage
                             : pair == &game   ? gameImage
                             : pair == &splash ? splashImage
                                               : panelImage;
        for (size_t i = 0; i < pair->regions.size(); ++i) {
            const Region& r = pair->regions[i];
            EXPECT_GE(r.x, 0) << r.name;
            EXPECT_GE(r.y, 0) << r.name;
            EXPECT_LE(r.x + r.width, image.width) << r.name;
            EXPECT_LE(r.y + r.height, image.height) << r.name;
            // Starting at i + 1 compares each pair once and never a region with itself.
            for (size_t j = i + 1; j < pair->regions.size(); ++j) {
                const Region& s = pair->regions[j];
                // Two rectangles are apart if one ends before the other begins on either axis. The
                // far edge is exclusive, so a region at x 0 that is 10 wide may touch one at x 10.
                bool apart =
                    r.x + r.width <= s.x || s.x + s.width <= r.x || r.y + r.height <= s.y || s.y + s.height <= r.y;
                EXPECT_TRUE(apart) << r.name << " overlaps " << s.name;
            }
        }
    }
}

TEST_F(PicturePack, PressedPicturesHaveTheSizeOfTheirNormalOnes)
{
    // Searches the table rather than an atlas, because a pressed picture and its normal one may
    // lie on different pages. Returns false if the name has no row.
    auto sizeOf = [&](const std::string& name, int& w, int& h) {
        for (const auto& row : table) {
            if (row.name == name) {
                w = row.width;
                h = row.height;
                return true;
            }
        }
        return false;
    };
    int pressed = 0;
    for (const auto& row : table) {
        std::string normalName = normalNameOf(row.name);
        if (normalName.empty())
            continue;
        ++pressed;
        int w = 0, h = 0;
        ASSERT_TRUE(sizeOf(normalName, w, h)) << row.name;
        EXPECT_EQ(w, row.width) << row.name;
        EXPECT_EQ(h, row.height) << row.name;
    }
    // Guards against an empty pass: if the suffix were renamed, the loop would skip every row and
    // check nothing.
    EXPECT_EQ(pressed, 18);
}

// A pressed picture must read as pressed: a good share of its pixels change and its face is
// darker. The pressed Play button is a region of the UI page, its normal picture one of the
// splash page.
TEST_F(PicturePack, PressedPicturesAreVisiblyPressed)
{
    // A rectangle of some image, so that a region on a page and a whole single picture can be
    // compared by the same loops. It borrows the image and does not own it.
    struct View {
        const Image* image;
        int x, y, width, height;
    };
    // Holds the pictures that are files of their own, each decoded once. The views keep pointers
    // into this map, which stay valid as entries are added because std::map does not move its
    // elements.
    std::map<std::string, Image> singles;
    auto viewOf = [&](const TableRow& row) -> View {
        if (isAtlas(row.destination)) {
            const Region* r = atlasOf(row.destination).find(row.name);
            // Throws because the fatal gtest macros return without a value and cannot be used in a
            // lambda that returns a View.
            if (!r)
                throw std::runtime_error(row.name + " missing");
            return {&imageOf(row.destination), r->x, r->y, r->width, r->height};
        }
        // Creates an empty entry only for a name not seen before, and the file is read just then.
        auto [it, added] = singles.try_emplace(row.name);
        if (added)
            it->second = readPng(row.name + ".png");
        return {&it->second, 0, 0, row.width, row.height};
    };
    int pairs = 0;
    for (const auto& pressedRow : table) {
        std::string normalName = normalNameOf(pressedRow.name);
        if (normalName.empty())
            continue;
        auto normalRow =
            std::find_if(table.begin(), table.end(), [&](const TableRow& r) { return r.name == normalName; });
        ASSERT_NE(normalRow, table.end()) << pressedRow.name;
        ++pairs;
        View pressed = viewOf(pressedRow), normal = viewOf(*normalRow);
        // The loops below use the pressed picture's size to index both images, so unequal sizes
        // must end the test first.
        ASSERT_EQ(pressed.width, normal.width) << pressedRow.name;
        ASSERT_EQ(pressed.height, normal.height) << pressedRow.name;
        int changed = 0;
        for (int y = 0; y < pressed.height; ++y)
            for (int x = 0; x < pressed.width; ++x) {
                const uint8_t* a = pressed.image->at(pressed.x + x, pressed.y + y);
                const uint8_t* b = normal.image->at(normal.x + x, normal.y + y);
                int most = 0;
                // Takes the largest difference among the four channels, so a change in alpha alone
                // is enough. The bytes are widened to int, which lets the difference go negative.
                for (int k = 0; k < 4; ++k)
                    most = std::max(most, std::abs(int(a[k]) - b[k]));
                // A channel going from 200 to 175 differs by 25 and counts; a difference of 24
                // does not.
                changed += most > 24;
            }
        // At least a fifth of the pixels in the box must change: 6240 for a picture of 260 by 120.
        EXPECT_GE(changed, pressed.width * pressed.height / 5)
            << pressedRow.name << " barely differs from " << normalName;
        double pressedLuminance = meanLuminance(*pressed.image, pressed.x, pressed.y, pressed.width, pressed.height);
        double normalLuminance = meanLuminance(*normal.image, normal.x, normal.y, normal.width, normal.height);
        // Besides changing, the face must lose at least 0.03 of mean luminance, so a pressed
        // picture that is merely different or brighter fails.
        EXPECT_LE(pressedLuminance, normalLuminance - 0.03) << pressedRow.name << " is not darker than " << normalName;
    }
    EXPECT_EQ(pairs, 18);
}

// The splash, loading, help, tutorial and hint pictures keep their sizes on their pages; the
// backgrounds are pictures of their own.
TEST_F(PicturePack, SingleAndBackgroundPicturesHaveTheirTableSize)
{
    int singles = 0, backgrounds = 0;
    for (const auto& row : table) {
        // Leaves the UI and Game regions aside; their sizes are compared in the test of the table
        // names.
        if (isAtlas(row.destination) && !isSmallPage(row.destination))
            continue;
        (row.destination == "background" ? backgrounds : singles)++;
        int width = 0, height = 0;
        if (isSmallPage(row.destination)) {
            const Region* r = atlasOf(row.destination).find(row.name);
            ASSERT_NE(r, nullptr) << row.name;
            width = r->width;
            height = r->height;
        } else {
            // A picture without a page is read from its own file, and a missing file throws and
            // fails the test.
            Image image = readPng(row.name + ".png");
            width = image.width;
            height = image.height;
        }
        EXPECT_EQ(width, row.width) << row.name;
        EXPECT_EQ(height, row.height) << row.name;
    }
    // These are the 3 splash and 9 panel pictures, so every other row outside the UI and Game page
    // is a background.
    EXPECT_EQ(singles, 12);
    EXPECT_EQ(backgrounds, 5);
}

// A tint multiplies the picture's colour, so equal red, green and blue are what let the chosen
// tint come out with its own hue.
TEST_F(PicturePack, PicturesTheGameTintsAreNeutralGrey)
{
    auto checkGrey = [](const Image& image, int x0, int y0, int w, int h, const std::string& what) {
        int coloured = 0;
        for (int y = y0; y < y0 + h; ++y)
            for (int x = x0; x < x0 + w; ++x) {
                const uint8_t* p = image.at(x, y);
                // Fully transparent pixels are passed over, as their colour is not seen; with any
                // alpha at all the three channels must be equal.
                coloured += p[3] > 0 && (p[0] != p[1] || p[1] != p[2]);
            }
        EXPECT_EQ(coloured, 0) << what << " has coloured pixels";
    };
    for (const char* name : {"tile_base", "locked_tile_base"}) {
        const Region* r = game.find(name);
        ASSERT_NE(r, nullptr);
        checkGrey(gameImage, r->x, r->y, r->width, r->height, name);
    }
    for (const auto& row : table) {
        if (row.destination != "background")
            continue;
        Image image = readPng(row.name + ".png");
        checkGrey(image, 0, 0, image.width, image.height, row.name);
    }
}

TEST_F(PicturePack, BackgroundsTileSeamlesslyWithAnOpaqueBase)
{
    for (const auto& row : table) {
        if (row.destination != "background")
            continue;
        Image image = readPng(row.name + ".png");
        // A background file holds two square tiles side by side, the base on the left and the
        // overlay on the right, so the height is the size of a tile.
        int tile = image.height;
        ASSERT_EQ(image.width, 2 * tile);
        // The base has nothing beneath it in the composition, so every one of its pixels must be
        // opaque.
        for (int y = 0; y < tile; ++y)
            for (int x = 0; x < tile; ++x)
                ASSERT_EQ(image.at(x, y)[3], 255) << row.name << " base at " << x << "," << y;
        // Across the wrap, neighbouring pixels differ no more than neighbours inside the tile do.
        for (int ox : {0, tile}) {
            auto step = [&](int x0, int y0, int x1, int y1) {
                // Red stands for the grey level because the backgrounds have equal channels; alpha
                // is added since the overlay's pattern may lie in it.
                const uint8_t* a = image.at(ox + x0, y0);
                const uint8_t* b = image.at(ox + x1, y1);
                return std::abs(int(a[0]) - b[0]) + std::abs(int(a[3]) - b[3]);
            };
            double inside = 0, seam = 0;
            for (int i = 0; i < tile; ++i) {
                // The yardstick is the step across the middle column and the middle row of the
                // same tile.
                inside += step(tile / 2 - 1, i, tile / 2, i) + step(i, tile / 2 - 1, i, tile / 2);
                // Joins the last column to the first and the last row to the first, as repeated
                // tiles meet on screen.
                seam += step(tile - 1, i, 0, i) + step(i, tile - 1, i, 0);
            }
            // Each sum has 2 * tile steps, so the added term allows one grey level per step. With
            // a tile of 100 and an inside sum of 400 the limit is 800; a perfectly flat middle
            // still leaves 200.
            EXPECT_LE(seam, inside * 1.5 + 2 * tile) << row.name << " seam of the tile at x " << ox;
        }
    }
}

// The backgrounds sit behind dark panels and coloured tiles, so the overlay laid on the base
// moves the grey only a little: a narrow spread of the composed tile and a faint overlay.
TEST_F(PicturePack, BackgroundsAreLowInContrast)
{
    for (const auto& row : table) {
        if (row.destination != "background")
            continue;
        Image image = readPng(row.name + ".png");
        int tile = image.height;
        std::vector<int> composed;
        int strongestOverlay = 0;
        for (int y = 0; y < tile; ++y)
            for (int x = 0; x < tile; ++x) {
                const uint8_t* base = image.at(x, y);
                const uint8_t* over = image.at(tile + x, y);
                // The template argument is needed because the operands are an int and a byte, from
                // which std::max cannot deduce one type.
                strongestOverlay = std::max<int>(strongestOverlay, over[3]);
                // Lays the overlay on the base by its alpha. Base 200 under overlay 100 with alpha
                // 51 gives (200 * 204 + 100 * 51) / 255 = 180.
                composed.push_back((base[0] * (255 - over[3]) + over[0] * over[3]) / 255);
            }
        std::sort(composed.begin(), composed.end());
        // Takes the 1st and 99th percentiles of the sorted greys, so a few stray pixels do not
        // decide the spread. Of 10000 pixels these are entries 100 and 9900.
        int low = composed[composed.size() / 100], high = composed[composed.size() * 99 / 100];
        EXPECT_LE(high - low, 48) << row.name << " spreads from grey " << low << " to " << high;
        // A tint can only darken by multiplying, so even the low end must be at least grey 144.
        EXPECT_GE(low, 0x90) << row.name << " is too dark to take its tint";
        EXPECT_LE(strongestOverlay, 128) << row.name << " overlay is more than half opaque";
    }
}

TEST_F(PicturePack, WhiteDotIsOpaqueWhiteWithWhiteAround)
{
    const Region* r = game.find("whiteDot");
    ASSERT_NE(r, nullptr);
    // Checks the 5 by 5 pixels around the region's top left pixel. The white border keeps
    // filtering from mixing in a neighbour's colour when the dot is stretched.
    for (int y = r->y - 2; y <= r->y + 2; ++y)
        for (int x = r->x - 2; x <= r->x + 2; ++x) {
            const uint8_t* p = gameImage.at(x, y);
            EXPECT_EQ(p[0] & p[1] & p[2] & p[3], 255) << x << "," << y;
        }
}

// Black text goes on light plates and white text on dark or saturated ones. Each case samples the
// box where the game writes its text, in the picture's own units.
TEST_F(PicturePack, TextPlatesContrastWithTheirText)
{
    struct Case {
        const char* destination;
        const char* name;
        int x, y, w, h;
        bool blackText;
    };
    // The boxes are relative to the picture's top left corner and the region's origin is added on
    // use, so packing the page differently does not affect them. MenuHintIcon appears twice
    // because both atlases hold a copy.
    const Case cases[] = {
        {"Game_Layer", "victoryStats", 20, 20, 576, 30, true},
        {"Game_Layer", "timer", 76, 20, 56, 26, true},
        {"Game_Layer", "MenuHintIcon", 48, 20, 60, 22, true},
        {"UI_Layer", "MenuHintIcon", 48, 20, 60, 22, true},
        {"Game_Layer", "lockLarge", 40, 200, 140, 44, true},
        {"Game_Layer", "LevelCompleted", 30, 30, 63, 50, true},
        {"Game_Layer", "LevelStarted", 30, 30, 63, 50, false},
        {"Game_Layer", "LevelUnseen", 30, 30, 63, 50, false},
        {"Game_Layer", "LevelLocked", 30, 30, 63, 50, false},
        {"Game_Layer", "bgSets", 40, 40, 500, 690, false},
        {"Game_Layer", "bgSetListing", 20, 20, 496, 100, false},
        {"UI_Layer", "BlueBtn", 20, 20, 220, 60, false},
        {"UI_Layer", "achievementSetComplete", 140, 80, 340, 50, false},
        {"UI_Layer", "achievementHints", 100, 95, 420, 40, false},
    };
    for (const auto& c : cases) {
        const Region* r = atlasOf(c.destination).find(c.name);
        ASSERT_NE(r, nullptr) << c.name;
        double luminance = meanLuminance(imageOf(c.destination), r->x + c.x, r->y + c.y, c.w, c.h);
        // Has to come before the comparisons: the -1 for an empty box would pass the test for a
        // dark plate.
        ASSERT_GE(luminance, 0) << c.name << " has no opaque pixels in its text box";
        // Black text needs a plate above 0.7 and white text one below 0.62; a plate between the
        // two suits neither.
        if (c.blackText) {
            EXPECT_GT(luminance, 0.7) << c.destination << " " << c.name;
        } else {
            EXPECT_LT(luminance, 0.62) << c.destination << " " << c.name;
        }
    }
    const Region* inset = splash.find("BackgroundInset");
    ASSERT_NE(inset, nullptr);
    // The inset is 560 by 660, so a margin of 40 on every side leaves the 480 by 580 sampled here.
    // Its limit of 0.2 is far stricter than that of the plates above.
    EXPECT_LT(meanLuminance(splashImage, inset->x + 40, inset->y + 40, 480, 580), 0.2);
}
