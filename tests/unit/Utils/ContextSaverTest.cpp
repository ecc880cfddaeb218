#include "Utils/ContextSaver.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <vector>

namespace {

/// A picture of one colour, 0xAARRGGBB.
display::PixelImage filled(int size, std::uint32_t argb)
{
    display::PixelImage image(size, size);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x)
            image.setPixel(x, y, argb);
    return image;
}

constexpr std::uint32_t RED = 0xFFFF0000;
constexpr std::uint32_t BLUE = 0xFF0000FF;

class ContextSaverTest : public ::testing::Test {
protected:
    /// A texture drawn at run time from a picture of this size and colour.
    display::TexturePtr drawn(int size, std::uint32_t argb) { return display::Texture::fromPixels(filled(size, argb)); }

    /// The GPU context is lost and comes back: every texture forgets its pixels, then is restored.
    static void loseContext(const std::vector<display::TexturePtr>& textures)
    {
        for (const auto& texture : textures)
            texture->upload(display::PixelImage(1, 1));
        for (const auto& texture : textures)
            texture->restoreAfterReset();
    }

    static std::uint32_t colourOf(const display::TexturePtr& texture) { return texture->pendingPixels().pixel(0, 0); }

    ContextSaver mSaver{true};
};

TEST_F(ContextSaverTest, EachTextureIsRestoredFromItsOwnPixels)
{
    // Two dialogs of one kind, with insets of different sizes, both alive.
    const auto small = drawn(2, RED);
    const auto large = drawn(3, BLUE);
    mSaver.setBitmapDataRestore(small, "ErrorInset", filled(2, RED));
    mSaver.setBitmapDataRestore(large, "ErrorInset", filled(3, BLUE));
    EXPECT_EQ(mSaver.references("ErrorInset"), 2u);

    loseContext({small, large});
    EXPECT_EQ(small->nativeWidth(), 2);
    EXPECT_EQ(colourOf(small), RED);
    EXPECT_EQ(large->nativeWidth(), 3);
    EXPECT_EQ(colourOf(large), BLUE);
}

TEST_F(ContextSaverTest, EachOwnerClearsAndReleasesItsOwnTextureOnce)
{
    const auto first = drawn(2, RED);
    const auto second = drawn(3, BLUE);
    mSaver.setBitmapDataRestore(first, "InfoInset", filled(2, RED));
    mSaver.setBitmapDataRestore(second, "InfoInset", filled(3, BLUE));

    mSaver.clearBitmapDataRestore("InfoInset", first);
    EXPECT_EQ(mSaver.references("InfoInset"), 1u);
    EXPECT_TRUE(first->isDisposed());
    EXPECT_FALSE(first->hasRestoreHook());
    EXPECT_FALSE(second->isDisposed()) << "the other owner's texture is still shown";
    loseContext({second});
    EXPECT_EQ(colourOf(second), BLUE);

    second->dispose(); // an owner may release its texture before it clears it
    mSaver.clearBitmapDataRestore("InfoInset", second);
    EXPECT_EQ(mSaver.references("InfoInset"), 0u);
    EXPECT_TRUE(second->isDisposed());

    mSaver.clearBitmapDataRestore("InfoInset", second);
    mSaver.clearBitmapDataRestore("NeverRegistered", second);
    EXPECT_EQ(mSaver.references("InfoInset"), 0u);
}

TEST_F(ContextSaverTest, ATextureRegisteredTwiceStaysUntilItsSecondClear)
{
    const auto bar = drawn(2, RED);
    mSaver.setBitmapDataRestore(bar, "ProgressBar", filled(2, RED));
    mSaver.setBitmapDataRestore(bar, "ProgressBar", filled(4, BLUE));
    mSaver.clearBitmapDataRestore("ProgressBar", bar);
    EXPECT_FALSE(bar->isDisposed());
    loseContext({bar});
    EXPECT_EQ(bar->nativeWidth(), 2) << "back to the registration that is left";

    mSaver.clearBitmapDataRestore("ProgressBar", bar);
    EXPECT_TRUE(bar->isDisposed());

    // Cleared at its last reference, the id can be used again.
    const auto again = drawn(2, BLUE);
    mSaver.setBitmapDataRestore(again, "ProgressBar", filled(2, BLUE));
    EXPECT_EQ(mSaver.references("ProgressBar"), 1u);
    EXPECT_TRUE(again->hasRestoreHook());
}

TEST_F(ContextSaverTest, DoesNothingWhileLostContextHandlingIsOff)
{
    ContextSaver off(false);
    const auto texture = drawn(2, RED);
    off.setBitmapDataRestore(texture, "ConfirmInset", filled(2, RED));
    off.setBitmapDataRestoreFunction(texture, "BoardBackground_1_0", [](const ContextSaver::PixelDelivery&) {});
    EXPECT_FALSE(off.isEnabled());
    EXPECT_EQ(off.references("ConfirmInset"), 0u);
    EXPECT_FALSE(off.hasRestoreFunction("BoardBackground_1_0"));
    EXPECT_FALSE(texture->hasRestoreHook());
    off.clearBitmapDataRestore("ConfirmInset", texture);
    EXPECT_FALSE(texture->isDisposed());
}

TEST_F(ContextSaverTest, ProducersDeliverEachTexturesPixels)
{
    const auto board = drawn(2, RED);
    const auto other = drawn(3, BLUE);
    std::optional<ContextSaver::PixelDelivery> later;
    mSaver.setBitmapDataRestoreFunction(board, "BoardBackground_1_0",
                                        [](const ContextSaver::PixelDelivery& deliver) { deliver(filled(2, RED)); });
    mSaver.setBitmapDataRestoreFunction(other, "BoardBackground_1_0",
                                        [&later](const ContextSaver::PixelDelivery& deliver) { later = deliver; });

    loseContext({board, other});
    EXPECT_EQ(colourOf(board), RED);
    EXPECT_EQ(other->nativeWidth(), 1) << "its producer has not delivered yet";
    ASSERT_TRUE(later.has_value());
    (*later)(filled(3, BLUE));
    EXPECT_EQ(colourOf(other), BLUE);

    mSaver.clearBitmapDataRestoreFunction("BoardBackground_1_0");
    EXPECT_FALSE(mSaver.hasRestoreFunction("BoardBackground_1_0"));
    EXPECT_FALSE(board->hasRestoreHook());
    EXPECT_FALSE(other->hasRestoreHook());
    EXPECT_FALSE(board->isDisposed()) << "a producer's texture is not released by the registry";
}

TEST_F(ContextSaverTest, HooksDoNotOutliveTheRegistry)
{
    const auto texture = drawn(2, RED);
    {
        ContextSaver saver(true);
        saver.setBitmapDataRestore(texture, "ErrorInset", filled(2, RED));
        EXPECT_TRUE(texture->hasRestoreHook());
    }
    EXPECT_FALSE(texture->hasRestoreHook());
    EXPECT_NO_THROW(loseContext({texture}));
}

} // namespace
