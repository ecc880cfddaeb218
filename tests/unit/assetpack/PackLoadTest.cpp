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
    EXPECT_EQ(ui->getNames().size(), 51u);
    EXPECT_EQ(game->getNames().size(), 31u);
    // Found by bare name among the atlases' regions, as the Play button's pressed picture is.
    EXPECT_TRUE(mAssets->hasTexture("PlayBtnSelected"));
    for (std::string_view name :
         {EmbeddedAssets::PlayBtn, EmbeddedAssets::SplashLogo, EmbeddedAssets::BackgroundInset,
          EmbeddedAssets::HintPopupMiddle, EmbeddedAssets::tutorialPanel2Hand, EmbeddedAssets::Background_Layer2_12}) {
        EXPECT_NO_THROW(mAssets->getTexture(std::string(name))) << name;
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
