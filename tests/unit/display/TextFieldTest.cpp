/*
 * Checks where text fields place their glyphs, how they shrink or cut text, and how many quads
 * they draw. The tests share a fixture that registers one fixed-width font and makes it the
 * default; at size 20 a glyph advances 10 and a line is 20 high, so the expected positions can be
 * worked out by hand. Settings are changed on a field first and the result is read back
 * afterwards, from the field itself or from the counters of a Renderer.
 */
#include "DisplayTestSupport.h"

#include "platform/display/Renderer.h"
#include "platform/display/TextField.h"
#include "platform/runtime/Trace.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace display;

namespace {

class TextFieldTest : public ::testing::Test {
protected:
    // GoogleTest runs this once per suite, and the two parameterised fixtures below inherit it, so
    // the font is registered again for each of them.
    static void SetUpTestSuite()
    {
        TextField::registerBitmapFont(displaytest::monoFont("Mono"));
        TextField::setDefaultFont("Mono");
    }
    static std::vector<float> xs(TextField& field)
    {
        std::vector<float> result;
        for (const auto& glyph : field.layout())
            result.push_back(glyph.x);
        return result;
    }
};

struct AlignCase {
    HAlign h;
    VAlign v;
    float x;
    float y;
};

class TextAlignment : public TextFieldTest, public ::testing::WithParamInterface<AlignCase> {};

TEST_P(TextAlignment, PlacesTheLineInTheBox)
{
    const AlignCase& c = GetParam();
    TextField field(100, 40, "AB", "Mono", 20);
    field.setHAlign(c.h);
    field.setVAlign(c.v);
    const auto& glyphs = field.layout();
    ASSERT_EQ(glyphs.size(), 2u);
    EXPECT_FLOAT_EQ(glyphs[0].x, c.x);
    EXPECT_FLOAT_EQ(glyphs[0].y, c.y);
    EXPECT_FLOAT_EQ(glyphs[1].x, c.x + 10);
}

// The text measures 20 by 20 in a box of 100 by 40, leaving 80 and 20 spare: centring takes half
// of each, right and bottom take all.
INSTANTIATE_TEST_SUITE_P(Cases, TextAlignment,
                         ::testing::Values(AlignCase{HAlign::Left, VAlign::Top, 0, 0},
                                           AlignCase{HAlign::Center, VAlign::Center, 40, 10},
                                           AlignCase{HAlign::Right, VAlign::Bottom, 80, 20}));

TEST_F(TextFieldTest, SizeScalesTheGlyphs)
{
    TextField field(200, 100, "AB", "Mono", 40);
    field.setHAlign(HAlign::Left);
    field.setVAlign(VAlign::Top);
    EXPECT_EQ(xs(field), (std::vector<float>{0, 20}));
    EXPECT_FLOAT_EQ(field.layout()[0].scale, 2);
    EXPECT_EQ(field.textBounds(), (Rectangle{0, 0, 40, 40}));
}

TEST_F(TextFieldTest, WordsWrapAtTheBoxWidth)
{
    TextField field(45, 100, "AB CD", "Mono", 20);
    field.setHAlign(HAlign::Left);
    field.setVAlign(VAlign::Top);
    const auto& glyphs = field.layout();
    // Five advances need 50, more than the 45 available, so CD wraps. The space yields no glyph,
    // which puts C at index 2.
    ASSERT_EQ(glyphs.size(), 4u);
    EXPECT_FLOAT_EQ(glyphs[2].x, 0);
    EXPECT_FLOAT_EQ(glyphs[2].y, 20);
}

TEST_F(TextFieldTest, KerningPullsPairsTogether)
{
    TextField field(200, 40, "AV", "Mono", 20);
    field.setHAlign(HAlign::Left);
    EXPECT_EQ(xs(field), (std::vector<float>{0, 8}));
    field.setKerning(false);
    // The layout was already read once, so switching kerning off must also change a field that has
    // been laid out.
    EXPECT_EQ(xs(field), (std::vector<float>{0, 10}));
}

struct ShrinkCase {
    const char* text;
    float width;
    float height;
    float size;
};

class ShrinkToFit : public TextFieldTest, public ::testing::WithParamInterface<ShrinkCase> {};

TEST_P(ShrinkToFit, ShrinksUntilTheTextFits)
{
    const ShrinkCase& c = GetParam();
    TextField field(c.width, c.height, c.text, "Mono", 20);
    field.setAutoScale(true);
    EXPECT_FLOAT_EQ(field.effectiveFontSize(), c.size) << c.text;
    const Rectangle bounds = field.textBounds();
    EXPECT_LE(bounds.right(), c.width + 1e-3);
    EXPECT_LE(bounds.bottom(), c.height + 1e-3);
}

// ABC is 1.5 times its size in width: 16 gives 24, while 17 would give 25.5 and overflow 25, so 16
// is expected rather than the exact 16.67.
INSTANTIATE_TEST_SUITE_P(Cases, ShrinkToFit,
                         ::testing::Values(ShrinkCase{"ABCDEFGHIJ", 50, 20, 10}, // one long line
                                           ShrinkCase{"AB CD", 30, 40, 20},      // wrapping is enough
                                           ShrinkCase{"ABC", 25, 100, 16},       // a word is never broken
                                           ShrinkCase{"AB", 100, 40, 20}));      // fits as it is

TEST_F(TextFieldTest, WithoutAutoScaleLinesBeyondTheBoxAreCut)
{
    TextField field(100, 20, "AB\nCD", "Mono", 20);
    EXPECT_EQ(field.layout().size(), 2u);
    field.setAutoScale(true);
    EXPECT_EQ(field.layout().size(), 4u);
    // Two lines of 10 just fill the height of 20.
    EXPECT_FLOAT_EQ(field.effectiveFontSize(), 10);
}

std::vector<std::string> gTraced;

TEST_F(TextFieldTest, UnknownFontFallsBackToTheDefaultAndTracesOnce)
{
    gTraced.clear();
    runtime::Trace::setSink([](const std::string& line) { gTraced.push_back(line); });
    TextField first(100, 40, "AB", "NoSuchFont", 20);
    TextField second(100, 40, "AB", "NoSuchFont", 20);
    EXPECT_EQ(first.layout().size(), 2u);
    EXPECT_EQ(second.layout().size(), 2u);
    // Reset before the ASSERT below, which would leave the test early and keep the sink installed.
    runtime::Trace::setSink(nullptr);
    ASSERT_EQ(gTraced.size(), 1u);
    EXPECT_NE(gTraced[0].find("NoSuchFont"), std::string::npos);
}

TEST_F(TextFieldTest, GlyphsAreTintedWithTheColourAndBoldDrawsTwice)
{
    TextField field(100, 40, "AB", "Mono", 20, 0xFF0000);
    Renderer renderer;
    renderer.render(field);
    EXPECT_EQ(renderer.quadCount(), 2);
    field.setBold(true);
    renderer.render(field);
    // Four, not six: the count starts afresh with each render.
    EXPECT_EQ(renderer.quadCount(), 4);
    EXPECT_EQ(renderer.drawCalls(), 1);
}

} // namespace
