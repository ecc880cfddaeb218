// The game's asset manager loads the whole embedded pack, as start-up does, without an error.

#include "EmbeddedAssets.h"
#include "platform/assets/AssetManager.h"
#include "platform/audio/MixerDevice.h"
#include "platform/audio/Sound.h"
#include "platform/display/BitmapFont.h"

#include <SDL.h>
#include <gtest/gtest.h>
#include <pugixml.hpp>

namespace {

class PackLoad : public ::testing::Test {
protected:
    void SetUp() override
    {
        SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_DEFAULT);
        mDevice = std::make_unique<audio::MixerDevice>();
        mAssets = std::make_unique<assets::AssetManager>(mDevice.get());
        mAssets->enqueue(EmbeddedAssets::files());
        mErrors = mAssets->loadQueueNow();
    }
    void TearDown() override
    {
        mAssets.reset();
        mDevice.reset();
    }

    std::unique_ptr<audio::MixerDevice> mDevice;
    std::unique_ptr<assets::AssetManager> mAssets;
    std::vector<std::string> mErrors;
};

} // namespace

TEST_F(PackLoad, EveryEmbeddedFileLoadsUnderItsName)
{
    EXPECT_TRUE(mErrors.empty()) << mErrors.front();
    auto ui = mAssets->getTextureAtlas("UI_Layer");
    auto game = mAssets->getTextureAtlas("Game_Layer");
    auto splash = mAssets->getTextureAtlas("Splash_Layer");
    auto panel = mAssets->getTextureAtlas("Panel_Layer");
    EXPECT_EQ(ui->getNames().size(), 51u);
    EXPECT_EQ(game->getNames().size(), 31u + 1) << "with the page's white square";
    EXPECT_EQ(splash->getNames().size(), 3u + 1);
    EXPECT_EQ(panel->getNames().size(), 9u + 1);
    EXPECT_EQ(ui->texture(), game->texture()) << "one page";
    // Found by bare name among the atlases' regions, as the Play button's pressed picture is.
    EXPECT_TRUE(mAssets->hasTexture("PlayBtnSelected"));
    for (std::string_view name :
         {EmbeddedAssets::PlayBtn, EmbeddedAssets::SplashLogo, EmbeddedAssets::BackgroundInset,
          EmbeddedAssets::HintPopupMiddle, EmbeddedAssets::tutorialPanel2Hand, EmbeddedAssets::Background_Layer2_12}) {
        EXPECT_NO_THROW(mAssets->getTexture(std::string(name))) << name;
    }
    // The pictures drawn together come from one page each, at their design sizes.
    struct Picture {
        std::string_view name;
        const display::TextureAtlasPtr& page;
        float width, height;
    };
    const Picture pictures[] = {
        {EmbeddedAssets::PlayBtn, splash, 260, 120},
        {EmbeddedAssets::SplashLogo, splash, 460, 260},
        {EmbeddedAssets::BackgroundInset, splash, 560, 660},
        {EmbeddedAssets::HintPopupTop, panel, 360, 100},
        {EmbeddedAssets::HintPopupMiddle, panel, 498, 300},
        {EmbeddedAssets::HintPopupBottom, panel, 540, 130},
        {EmbeddedAssets::tutorialPanel1Top, panel, 498, 140},
        {EmbeddedAssets::tutorialPanel1Middle, panel, 498, 260},
        {EmbeddedAssets::tutorialPanel1Bottom, panel, 498, 130},
        {EmbeddedAssets::tutorialPanel2Top, panel, 498, 140},
        {EmbeddedAssets::tutorialPanel2Bottom, panel, 498, 130},
        {EmbeddedAssets::tutorialPanel2Hand, panel, 90, 110},
    };
    EXPECT_EQ(std::size(pictures), EmbeddedAssets::PAGE_PICTURES.size());
    for (const Picture& p : pictures) {
        const display::TexturePtr texture = mAssets->findTexture(std::string(p.name));
        ASSERT_NE(texture, nullptr) << p.name;
        EXPECT_EQ(texture->root(), p.page->texture().get()) << p.name;
        EXPECT_EQ(texture->width(), p.width) << p.name;
        EXPECT_EQ(texture->height(), p.height) << p.name;
    }
    for (std::string_view name :
         {EmbeddedAssets::Music_Set1, EmbeddedAssets::Music_Set2, EmbeddedAssets::Menu_Music,
          EmbeddedAssets::SFX_MenuSelect, EmbeddedAssets::SFX_Shake, EmbeddedAssets::SFX_Victory}) {
        auto sound = mAssets->getSound(std::string(name));
        ASSERT_NE(sound, nullptr) << name;
        EXPECT_GT(sound->lengthMs(), 50) << name;
    }
    for (std::string_view name :
         {EmbeddedAssets::FontXml, EmbeddedAssets::Background2_AtlasXML, EmbeddedAssets::CollisionEffectConfig}) {
        EXPECT_NO_THROW(mAssets->getXml(std::string(name))) << name;
    }
}

TEST_F(PackLoad, FontAndBackgroundsAssembleFromTheLoadedPieces)
{
    ASSERT_TRUE(mErrors.empty());
    display::BitmapFont font(mAssets->getTexture("Quicksand_Bold"), *mAssets->getXml("FontXml"));
    EXPECT_EQ(font.name(), "Quicksand");
    for (int c = 0x20; c <= 0x7E; ++c)
        EXPECT_NE(font.glyph(c), nullptr) << c;

    // The shared background descriptor cuts the same two tiles from every background picture.
    auto descriptor = mAssets->getXml("Background2_AtlasXML");
    for (std::string_view name : {EmbeddedAssets::Background_Layer2_10, EmbeddedAssets::Background_Layer2_14}) {
        display::TextureAtlas atlas(mAssets->getTexture(std::string(name)), descriptor->child("TextureAtlas"));
        EXPECT_NE(atlas.getTexture("Background_Layer1"), nullptr) << name;
        EXPECT_NE(atlas.getTexture("Background_Layer2"), nullptr) << name;
    }
}

// Every page tells where its white square lies, and keeps telling after a lost context, when its
// pixels are decoded again from the same bytes.
TEST_F(PackLoad, EveryPageKnowsItsWhiteSquareAcrossALostContext)
{
    ASSERT_TRUE(mErrors.empty());
    for (const char* page : {"UI_Layer", "Game_Layer", "Splash_Layer", "Panel_Layer"}) {
        SCOPED_TRACE(page);
        const display::TexturePtr root = mAssets->getTextureAtlas(page)->texture();
        // The square is listed once per page: the UI and Game page lists it with Game_Layer.
        const display::TexturePtr square =
            mAssets->findPicture(page == std::string("UI_Layer") ? "Game_Layer" : page, "WhiteSquare");
        ASSERT_NE(square, nullptr);
        ASSERT_EQ(square->root(), root.get());
        for (int lost = 0; lost < 2; ++lost) {
            const std::optional<display::Point> texel = root->whiteTexel();
            ASSERT_TRUE(texel.has_value()) << "after " << lost << " lost contexts";
            const float x = texel->x * static_cast<float>(root->nativeWidth());
            const float y = texel->y * static_cast<float>(root->nativeHeight());
            const display::Rectangle& r = square->region();
            EXPECT_FLOAT_EQ(x, r.x + r.width / 2);
            EXPECT_FLOAT_EQ(y, r.y + r.height / 2);
            const SDL_Rect area{static_cast<int>(r.x), static_cast<int>(r.y), static_cast<int>(r.width),
                                static_cast<int>(r.height)};
            EXPECT_TRUE(root->isSolid(area)) << "an opaque square of one colour";
            root->restoreAfterReset();
        }
    }
}

// After the splash the game lets the splash page go: its pictures are released and forgotten,
// while every other page stays; releasing what is not there does nothing.
TEST_F(PackLoad, ReleasingAnAtlasLetsItsPageGoAndNothingElse)
{
    ASSERT_TRUE(mErrors.empty());
    const display::TexturePtr play = mAssets->getTexture("PlayBtn");
    const display::TexturePtr pressed = mAssets->getTexture("PlayBtnSelected");
    const display::TexturePtr hand = mAssets->getTexture("tutorialPanel2Hand");
    mAssets->releaseTextureAtlas("Splash_Layer");
    EXPECT_TRUE(play->isDisposed());
    EXPECT_FALSE(mAssets->hasTextureAtlas("Splash_Layer"));
    EXPECT_FALSE(mAssets->hasTexture("PlayBtn"));
    EXPECT_FALSE(mAssets->hasTexture("Splash_Layer"));
    EXPECT_FALSE(pressed->isDisposed());
    EXPECT_FALSE(hand->isDisposed());
    EXPECT_FALSE(mAssets->hasTexture("BackgroundInset"));
    EXPECT_TRUE(mAssets->hasTexture("Background_Layer2_12"));
    EXPECT_NO_THROW(mAssets->releaseTextureAtlas("Splash_Layer"));
    EXPECT_NO_THROW(mAssets->releaseTextureAtlas("NoSuchAtlas"));

    // The UI and Game atlases share a page: letting one go lets the page go with both.
    mAssets->releaseTextureAtlas("UI_Layer");
    EXPECT_TRUE(pressed->isDisposed());
    EXPECT_FALSE(mAssets->hasTextureAtlas("Game_Layer"));
    EXPECT_FALSE(mAssets->hasTexture("Quicksand_Bold"));
    EXPECT_FALSE(hand->isDisposed());
}
