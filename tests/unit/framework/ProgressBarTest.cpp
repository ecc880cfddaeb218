/*
 * Checks the progress bar's drawn background, the geometry of its fill, the clamping of its ratio
 * and the release of its texture. The fixture's SetUp calls the overridden installServices, which
 * adds a content scale and a context saver before a bar is built. The tests then build a 175 × 20
 * bar, read its parts and dispose of it; those about disposal hold the texture pointer to inspect
 * it afterwards.
 */
#include "FrameworkFixture.h"

#include "UI/widgets/ProgressBar.h"
#include "Utils/ContextSaver.h"

#include <gtest/gtest.h>

#include <ostream>

namespace {

class ProgressBarTest : public FrameworkFixture {
protected:
    // Runs inside the base SetUp; the saver already exists then, because member initialisers run
    // when the fixture is constructed. The call to the base version is what installs the changed
    // services.
    void installServices(TalvoroGame::Services services) override
    {
        // A screen 1080 pixels wide shows the 640-unit stage at 1.6875 pixels a unit.
        services.contentScaleFactor = 1080.0f / 640.0f;
        services.contextSaver = saver;
        FrameworkFixture::installServices(std::move(services));
    }

    std::shared_ptr<ContextSaver> saver = std::make_shared<ContextSaver>(true);
};

TEST_F(ProgressBarTest, BackgroundIsDrawnInScreenPixelsAndMeasuresTheBarInStageUnits)
{
    ProgressBar bar(175, 20);
    const display::TexturePtr& texture = bar.background()->texture();
    // Stage units times the scale, with the fraction dropped: 175 × 1.6875 = 295.3 gives 295, and
    // 20 × 1.6875 = 33.75 gives 33. Dividing 295 by the scale returns about 174.8 units, hence the
    // tolerance on the width.
    EXPECT_EQ(texture->nativeWidth(), 295);
    EXPECT_EQ(texture->nativeHeight(), 33);
    EXPECT_NEAR(bar.background()->width(), 175, 0.5);

    const display::PixelImage& pixels = texture->pendingPixels();
    EXPECT_EQ(pixels.pixel(0, 0) >> 24, 0u) << "the corner is rounded off";
    const std::uint32_t centre = pixels.pixel(147, 16);
    EXPECT_NEAR(static_cast<double>(centre >> 24), 127.5, 2) << "half-transparent";
    EXPECT_EQ(centre & 0xFFFFFF, 0u) << "black";
    bar.dispose();
}

TEST_F(ProgressBarTest, BarSitsInsideThePaddingWithAVerticalGradient)
{
    ProgressBar bar(175, 20);
    EXPECT_EQ(bar.getChildIndex(bar.background().get()), 0);
    EXPECT_EQ(bar.getChildIndex(bar.bar().get()), 1);
    EXPECT_FLOAT_EQ(bar.bar()->x(), 4);
    EXPECT_FLOAT_EQ(bar.bar()->y(), 4);
    EXPECT_FLOAT_EQ(bar.bar()->height(), 12);
    EXPECT_EQ(bar.bar()->vertexColor(0), 0xEEEEEEu);
    EXPECT_EQ(bar.bar()->vertexColor(1), 0xEEEEEEu);
    EXPECT_EQ(bar.bar()->vertexColor(2), 0xAAAAAAu);
    EXPECT_EQ(bar.bar()->vertexColor(3), 0xAAAAAAu);
    EXPECT_DOUBLE_EQ(bar.ration(), 0);
    bar.dispose();
}

struct RatioCase {
    double ratio;
    double shown;
};

// Names the case in test listings.
void PrintTo(const RatioCase& c, std::ostream* os) { *os << "ratio " << c.ratio; }

class ProgressBarRatioTest : public ProgressBarTest, public ::testing::WithParamInterface<RatioCase> {};

TEST_P(ProgressBarRatioTest, RatioIsClampedToTheBar)
{
    ProgressBar bar(175, 20);
    bar.setRatio(GetParam().ratio);
    EXPECT_DOUBLE_EQ(bar.ration(), GetParam().shown);
    // The full fill is 167 units: 175 less 4 of padding on either side. A ratio of 0.5 shows 83.5,
    // while 1.7 is held at 1 and shows 167.
    EXPECT_NEAR(bar.bar()->width(), 167 * GetParam().shown, 1e-3);
    EXPECT_FLOAT_EQ(bar.bar()->x(), 4) << "the bar grows from its left edge";
    bar.dispose();
}

INSTANTIATE_TEST_SUITE_P(Ratios, ProgressBarRatioTest,
                         ::testing::Values(RatioCase{-0.5, 0}, RatioCase{0.5, 0.5}, RatioCase{1, 1},
                                           RatioCase{1.7, 1}));

TEST_F(ProgressBarTest, TextureIsRegisteredForRestorationUntilDisposed)
{
    auto bar = std::make_shared<ProgressBar>(175, 20);
    const display::TexturePtr texture = bar->background()->texture();
    EXPECT_EQ(saver->references("ProgressBar"), 1u);
    EXPECT_TRUE(texture->hasRestoreHook());

    bar->dispose();

    EXPECT_EQ(saver->references("ProgressBar"), 0u);
    EXPECT_TRUE(texture->isDisposed());
    EXPECT_EQ(bar->numChildren(), 0);
}

TEST_F(ProgressBarTest, WithoutLostContextHandlingTheBarStillReleasesItsTexture)
{
    saver = std::make_shared<ContextSaver>(false);
    TalvoroGame::Services services;
    services.contextSaver = saver;
    // Replaces the services from SetUp, so it has to come before the bar is built.
    TalvoroGame::setServices(services);

    ProgressBar bar(175, 20);
    const display::TexturePtr texture = bar.background()->texture();
    bar.dispose();
    EXPECT_TRUE(texture->isDisposed());
}

} // namespace
