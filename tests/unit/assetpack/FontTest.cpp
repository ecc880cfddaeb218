// The bitmap font "Quicksand": its descriptor, its glyph sheet region and the metrics that the
// game's fixed text boxes need.

#include "PackFiles.h"

#include <gtest/gtest.h>

#include <map>

using namespace packtest;

namespace {

struct Glyph {
    int x, y, width, height, xoffset, yoffset, xadvance;
};

class BitmapFont : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        ASSERT_TRUE(doc.load_file(bakedPath("FontXml.xml").c_str()));
        pugi::xml_node font = doc.child("font");
        size = font.child("info").attribute("size").as_int();
        lineHeight = font.child("common").attribute("lineHeight").as_int();
        base = font.child("common").attribute("base").as_int();
        for (pugi::xml_node c : font.child("chars").children("char")) {
            int id = c.attribute("id").as_int();
            ASSERT_EQ(glyphs.count(id), 0u) << "character " << id << " twice";
            glyphs[id] = {c.attribute("x").as_int(),       c.attribute("y").as_int(),
                          c.attribute("width").as_int(),   c.attribute("height").as_int(),
                          c.attribute("xoffset").as_int(), c.attribute("yoffset").as_int(),
                          c.attribute("xadvance").as_int()};
        }
        for (pugi::xml_node k : font.child("kernings").children("kerning")) {
            kerning[{k.attribute("first").as_int(), k.attribute("second").as_int()}] = k.attribute("amount").as_int();
        }
    }

    // Width of a line at a text size, as the text field lays it out: advances plus kerning, scaled
    // from the declared size.
    static double width(const std::string& text, double textSize)
    {
        double units = 0;
        for (size_t i = 0; i < text.size(); ++i) {
            units += glyphs.at(text[i]).xadvance;
            if (i + 1 < text.size()) {
                auto it = kerning.find({text[i], text[i + 1]});
                if (it != kerning.end())
                    units += it->second;
            }
        }
        return units * textSize / size;
    }

    static inline pugi::xml_document doc;
    static inline int size = 0, lineHeight = 0, base = 0;
    static inline std::map<int, Glyph> glyphs;
    static inline std::map<std::pair<int, int>, int> kerning;
};

} // namespace

TEST_F(BitmapFont, CoversPrintableAsciiInsideItsRegion)
{
    pugi::xml_node font = doc.child("font");
    EXPECT_STREQ(font.child("info").attribute("face").as_string(), "Quicksand");
    EXPECT_EQ(font.child("common").attribute("pages").as_int(), 1);
    Atlas game = readAtlas("Game_AtlasXML.xml");
    const Region* region = game.find("Quicksand_Bold");
    ASSERT_NE(region, nullptr);
    EXPECT_EQ(font.child("common").attribute("scaleW").as_int(), region->width);
    EXPECT_EQ(font.child("common").attribute("scaleH").as_int(), region->height);
    for (int c = 0x20; c <= 0x7E; ++c) {
        ASSERT_EQ(glyphs.count(c), 1u) << "no glyph for " << c;
        const Glyph& g = glyphs[c];
        EXPECT_GT(g.xadvance, 0) << c;
        EXPECT_LE(g.x + g.width, region->width) << c;
        EXPECT_LE(g.y + g.height, region->height) << c;
        if (c != ' ') {
            EXPECT_GT(g.width, 0) << c;
        }
    }
    EXPECT_EQ(glyphs.size(), 95u);
    EXPECT_FALSE(kerning.empty());
    for (const auto& [pair, amount] : kerning) {
        EXPECT_TRUE(glyphs.count(pair.first) && glyphs.count(pair.second));
        EXPECT_LT(std::abs(amount), size / 4);
    }
}

TEST_F(BitmapFont, GlyphsArePureWhiteWithInkInTheirBoxes)
{
    Atlas game = readAtlas("Game_AtlasXML.xml");
    Image image = readPng("Game_Layer.png");
    const Region* region = game.find("Quicksand_Bold");
    ASSERT_NE(region, nullptr);
    int notWhite = 0;
    for (int y = 0; y < region->height; ++y)
        for (int x = 0; x < region->width; ++x) {
            const uint8_t* p = image.at(region->x + x, region->y + y);
            notWhite += p[3] > 0 && (p[0] != 255 || p[1] != 255 || p[2] != 255);
        }
    EXPECT_EQ(notWhite, 0);
    for (int c = 0x21; c <= 0x7E; ++c) {
        const Glyph& g = glyphs[c];
        int ink = 0;
        for (int y = 0; y < g.height; ++y)
            for (int x = 0; x < g.width; ++x)
                ink += image.at(region->x + g.x + x, region->y + g.y + y)[3] > 128;
        EXPECT_GT(ink, 0) << "character " << c << " has no ink";
    }
}

// A line of text must fit the fixed-height boxes that never shrink it: the tile letter (122 in
// 106), the set titles (48 in 50), the stats plate (60 in 56) and "PLAY" at 72 on the blank button.
TEST_F(BitmapFont, LineHeightFitsTheTightestBoxes)
{
    EXPECT_LE(lineHeight, 0.86 * size);
    EXPECT_GT(base, 0);
    EXPECT_LT(base, lineHeight);
    struct Box {
        double textSize, height;
    };
    // "PLAY" on the blank button shown at 0.8: its label box is 0.8 * h - 30 high.
    const Atlas ui = readAtlas("UI_AtlasXML.xml");
    const Region* blank = ui.find("BlueBtn");
    ASSERT_NE(blank, nullptr);
    for (const Box& box : {Box{122, 106}, Box{48, 50}, Box{60, 56}, Box{72, 0.8 * blank->height - 30}}) {
        EXPECT_LE(lineHeight * box.textSize / size, box.height) << "size " << box.textSize;
    }
    // Capitals and ascenders start inside the line box and descenders end near it.
    for (int c : {'A', 'H', 'b', 'd', 'l', 'g', 'p', 'y', '0'}) {
        const Glyph& g = glyphs[c];
        EXPECT_GE(g.yoffset, -2) << char(c);
        EXPECT_LE(g.yoffset + g.height, lineHeight + 2) << char(c);
    }
}

TEST_F(BitmapFont, FixedTextsFitTheirBoxes)
{
    struct Case {
        const char* text;
        double textSize;
        double limit;
    };
    const Case cases[] = {
        {"Level 5-48", 60, 258},    // stats plate, no shrink
        {"00:59:59", 60, 258},      // the time beside it
        {"Sound Effects", 48, 300}, // the switch starts at x 325
        {"Shake Clear", 48, 300},
        {"Extreme", 48, 210}, // set description box
        {"48/48", 64, 192},   // set progress
        {"999", 40, 84},      // hint counter
        {"PLAY", 72 * 0.8, 240 * 0.8},
        {"Okay", 60, 240},
    };
    for (const auto& c : cases) {
        EXPECT_LE(width(c.text, c.textSize), c.limit) << c.text << " at " << c.textSize;
    }
    // Every tile letter fits the tile's width.
    for (char c = 'a'; c <= 'z'; ++c)
        EXPECT_LE(width(std::string(1, c), 122), 120) << c;
}
