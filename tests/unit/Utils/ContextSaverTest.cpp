/*
 * Tests the registry that gives textures their pixels back after the GPU context was lost. A
 * texture is registered under an id, either with a source the registry keeps or with a producer
 * that makes the pixels again on demand, and carries a restore hook from then on. The tests
 * imitate a loss by overwriting the textures and asking them to restore, then look at size and
 * colour. The first tests use pixel images and their producers; the later ones run the same steps
 * over a table of six ways to register. Clearing a kept source also releases the texture, while
 * clearing a producer leaves it to its owner.
 */
#include "Utils/ContextSaver.h"
#include "TempDirectory.h"
#include "platform/runtime/PngCodec.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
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

// Both colours are fully opaque. The PNG made by `pngOf` stores no alpha, so a colour with another
// alpha would not compare equal after that round trip.
constexpr std::uint32_t RED = 0xFFFF0000;
constexpr std::uint32_t BLUE = 0xFF0000FF;

// GoogleTest builds a new fixture for each test, so `mSaver` starts without registrations every
// time.
class ContextSaverTest : public ::testing::Test {
protected:
    /// A texture drawn at run time from a picture of this size and colour.
    display::TexturePtr drawn(int size, std::uint32_t argb) { return display::Texture::fromPixels(filled(size, argb)); }

    /// The GPU context is lost and comes back: every texture forgets its pixels, then is restored.
    static void loseContext(const std::vector<display::TexturePtr>& textures)
    {
        // The 1x1 image marks a texture as lost: a width of 1 afterwards means that nothing has
        // restored it. The pictures used by the tests are 2 or more wide, so the two can't be
        // confused.
        for (const auto& texture : textures)
            texture->upload(display::PixelImage(1, 1));
        // A second loop, because a real loss hits all textures before the first one is restored.
        for (const auto& texture : textures)
            texture->restoreAfterReset();
    }

    // One pixel is enough, since each test picture has a single colour. It reads the pixels
    // waiting for upload, so no GPU is needed.
    static std::uint32_t colourOf(const display::TexturePtr& texture) { return texture->pendingPixels().pixel(0, 0); }

    // True turns the handling of lost contexts on; tests for the other case build a registry of
    // their own.
    ContextSaver mSaver{true};
};

// Two textures share one id. They differ in both size and colour, so a restore from the other's
// source would show in either check.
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

    // The id alone would be ambiguous here, so the texture says which registration goes. It was
    // the only one for `first`, which is therefore disposed and loses its hook.
    mSaver.clearBitmapDataRestore("InfoInset", first);
    EXPECT_EQ(mSaver.references("InfoInset"), 1u);
    EXPECT_TRUE(first->isDisposed());
    EXPECT_FALSE(first->hasRestoreHook());
    EXPECT_FALSE(second->isDisposed()) << "the other owner's texture is still shown";
    loseContext({second});
    EXPECT_EQ(colourOf(second), BLUE);

    second->dispose(); // an owner may release its texture before it clears it
    // The texture is already disposed, but its registration still counts until it is cleared.
    mSaver.clearBitmapDataRestore("InfoInset", second);
    EXPECT_EQ(mSaver.references("InfoInset"), 0u);
    EXPECT_TRUE(second->isDisposed());

    // One clear too many, and one for an id never used, must change nothing. The count is
    // unsigned, so lowering it below 0 would wrap to a huge number.
    mSaver.clearBitmapDataRestore("InfoInset", second);
    mSaver.clearBitmapDataRestore("NeverRegistered", second);
    EXPECT_EQ(mSaver.references("InfoInset"), 0u);
}

TEST_F(ContextSaverTest, ATextureRegisteredTwiceStaysUntilItsSecondClear)
{
    const auto bar = drawn(2, RED);
    mSaver.setBitmapDataRestore(bar, "ProgressBar", filled(2, RED));
    // The second source differs from the first, so the width after a loss tells which one was
    // used: 2 for the first, 4 for the second. One clear takes away the newer registration.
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

// Owners make the same calls whether the handling is on or off, so every call has to be harmless
// when it is off.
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
    // Nothing was registered, so nothing may be released: the texture stays with its owner.
    off.clearBitmapDataRestore("ConfirmInset", texture);
    EXPECT_FALSE(texture->isDisposed());
}

// Two producers under one id, one that delivers at once and one that keeps the delivery for later.
// The pixels may arrive at any time after the restore was asked for.
TEST_F(ContextSaverTest, ProducersDeliverEachTexturesPixels)
{
    const auto board = drawn(2, RED);
    const auto other = drawn(3, BLUE);
    // Holds the second producer's delivery beyond the producer's own call, so the test decides
    // when the pixels arrive.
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

    // Takes only the id, so a single call drops the producers of both textures. Counted
    // registrations differ: they go one at a time.
    mSaver.clearBitmapDataRestoreFunction("BoardBackground_1_0");
    EXPECT_FALSE(mSaver.hasRestoreFunction("BoardBackground_1_0"));
    EXPECT_FALSE(board->hasRestoreHook());
    EXPECT_FALSE(other->hasRestoreHook());
    EXPECT_FALSE(board->isDisposed()) << "a producer's texture is not released by the registry";
}

// The texture outlives the registry of the inner block. A hook left behind would refer to a
// registry that is gone, so its destructor has to remove it.
TEST_F(ContextSaverTest, HooksDoNotOutliveTheRegistry)
{
    const auto texture = drawn(2, RED);
    {
        ContextSaver saver(true);
        saver.setBitmapDataRestore(texture, "ErrorInset", filled(2, RED));
        EXPECT_TRUE(texture->hasRestoreHook());
    }
    EXPECT_FALSE(texture->hasRestoreHook());
    // Without a hook, a restore request has nothing to call and must simply return.
    EXPECT_NO_THROW(loseContext({texture}));
}

// --- Every form of source, kept or made again by a producer ---------------------------------

/// A square picture of one opaque colour, 0xAARRGGBB: what a registration's source shows.
struct Picture {
    int size;
    std::uint32_t argb;
};

std::shared_ptr<runtime::NativeBitmap> bitmapOf(Picture picture)
{
    return runtime::NativeBitmap::filled(picture.size, picture.size, picture.argb);
}

/// The picture as PNG bytes.
std::vector<std::uint8_t> pngOf(Picture picture)
{
    // The codec writes to a file, so the bytes take a detour through a temporary directory.
    TempDirectory dir;
    const auto file = dir.path() / "picture.png";
    std::string error;
    const bool written = runtime::PngCodec::writeRgb(
        file, picture.size, picture.size,
        [picture](int, int rows, std::uint8_t* out, std::string&) {
            // The callback fills `rows` rows at once. It ignores its first argument because every
            // row looks the same.
            for (int i = 0; i < rows * picture.size; ++i) {
                // Three bytes per pixel in the order red, green, blue; the cast keeps the low 8
                // bits. For 0xFFFF0000 the shift by 16 leaves 0xFFFF, which becomes 0xFF, and the
                // other two bytes are 0.
                out[i * 3] = static_cast<std::uint8_t>(picture.argb >> 16);
                out[i * 3 + 1] = static_cast<std::uint8_t>(picture.argb >> 8);
                out[i * 3 + 2] = static_cast<std::uint8_t>(picture.argb);
            }
            return true;
        },
        error);
    // EXPECT rather than ASSERT, which can't be used in a function that returns a value.
    EXPECT_TRUE(written) << error;
    const std::string bytes = TempDirectory::read(file);
    return {bytes.begin(), bytes.end()};
}

/// Deliveries a producer has promised and not made yet.
using Later = std::vector<std::function<void()>>;

/// One way of registering a texture: its register and clear operations and how the registry
/// counts it. The producers of the table deliver later, when the test runs `Later`.
struct RestoreKind {
    // Also the last part of the test's name, so it must be unique and consist of letters, digits
    // or underscores.
    const char* name;
    // True when each registration adds a reference and the last clear for a texture disposes it.
    // False for producers, whose clear removes the whole id and disposes nothing.
    bool counted;
    // The rows with a kept source ignore `Later`; the producers add to it each time they are asked
    // for pixels.
    std::function<void(ContextSaver&, const display::TexturePtr&, const std::string&, Picture, Later&)> set;
    // The producers ignore the texture, since they are cleared by id alone.
    std::function<void(ContextSaver&, const std::string&, const display::TexturePtr&)> clear;
    /// References of a counted kind; 1 or 0 for a producer registered or not.
    std::function<std::size_t(const ContextSaver&, const std::string&)> registered;
};

// GoogleTest finds this overload by the argument's type and prints the name in failures instead of
// the object's raw bytes.
void PrintTo(const RestoreKind& kind, std::ostream* out) { *out << kind.name; }

// Three kinds of kept source, followed by a producer for each of the same three. To add a kind,
// add a row: the parameterised tests pick it up on their own.
const RestoreKind KINDS[] = {
    {"PixelImage", true,
     [](ContextSaver& saver, const display::TexturePtr& texture, const std::string& id, Picture picture, Later&) {
         saver.setBitmapDataRestore(texture, id, filled(picture.size, picture.argb));
     },
     [](ContextSaver& saver, const std::string& id, const display::TexturePtr& texture) {
         saver.clearBitmapDataRestore(id, texture);
     },
     [](const ContextSaver& saver, const std::string& id) { return saver.references(id); }},
    {"DisplayBitmap", true,
     [](ContextSaver& saver, const display::TexturePtr& texture, const std::string& id, Picture picture, Later&) {
         saver.setBitmapRestore(texture, id, bitmapOf(picture));
     },
     [](ContextSaver& saver, const std::string& id, const display::TexturePtr& texture) {
         saver.clearBitmapRestore(id, texture);
     },
     [](const ContextSaver& saver, const std::string& id) { return saver.bitmapReferences(id); }},
    {"CompressedBytes", true,
     [](ContextSaver& saver, const display::TexturePtr& texture, const std::string& id, Picture picture, Later&) {
         saver.setByteArrayRestore(texture, id, pngOf(picture));
     },
     [](ContextSaver& saver, const std::string& id, const display::TexturePtr& texture) {
         saver.clearByteArrayRestore(id, texture);
     },
     [](const ContextSaver& saver, const std::string& id) { return saver.byteArrayReferences(id); }},
    {"PixelImageProducer", false,
     [](ContextSaver& saver, const display::TexturePtr& texture, const std::string& id, Picture picture, Later& later) {
         // `later` is captured by reference and must outlive the producer's last call. `deliver`
         // and `picture` are copied into the promise, because it runs after this call has
         // returned.
         saver.setBitmapDataRestoreFunction(texture, id, [&later, picture](const ContextSaver::PixelDelivery& deliver) {
             later.push_back([deliver, picture] { deliver(filled(picture.size, picture.argb)); });
         });
     },
     [](ContextSaver& saver, const std::string& id, const display::TexturePtr&) {
         saver.clearBitmapDataRestoreFunction(id);
     },
     [](const ContextSaver& saver, const std::string& id) -> std::size_t { return saver.hasRestoreFunction(id); }},
    {"DisplayBitmapProducer", false,
     [](ContextSaver& saver, const display::TexturePtr& texture, const std::string& id, Picture picture, Later& later) {
         saver.setBitmapRestoreFunction(texture, id, [&later, picture](const ContextSaver::BitmapDelivery& deliver) {
             // The bitmap is a temporary that lives only until the delivery returns.
             later.push_back([deliver, picture] { deliver(*bitmapOf(picture)); });
         });
     },
     [](ContextSaver& saver, const std::string& id, const display::TexturePtr&) {
         saver.clearBitmapRestoreFunction(id);
     },
     [](const ContextSaver& saver, const std::string& id) -> std::size_t {
         return saver.hasBitmapRestoreFunction(id);
     }},
    {"CompressedBytesProducer", false,
     [](ContextSaver& saver, const display::TexturePtr& texture, const std::string& id, Picture picture, Later& later) {
         saver.setByteArrayRestoreFunction(texture, id,
                                           [&later, picture](const ContextSaver::ByteArrayDelivery& deliver) {
                                               later.push_back([deliver, picture] { deliver(pngOf(picture)); });
                                           });
     },
     [](ContextSaver& saver, const std::string& id, const display::TexturePtr&) {
         saver.clearByteArrayRestoreFunction(id);
     },
     [](const ContextSaver& saver, const std::string& id) -> std::size_t {
         return saver.hasByteArrayRestoreFunction(id);
     }},
};

// Runs each TEST_P below once per row of the table, on top of the fixture's own registry and
// helpers.
class EveryRestoreKind : public ContextSaverTest, public ::testing::WithParamInterface<RestoreKind> {
protected:
    /// Makes the deliveries promised so far.
    void deliverLater()
    {
        // The list is emptied before the deliveries run: a promise added meanwhile doesn't disturb
        // the loop, and a second call doesn't repeat old ones.
        Later promised;
        promised.swap(mLater);
        for (const auto& delivery : promised)
            delivery();
    }

    Later mLater;
};

// Takes one kind through its whole life: two textures under one id, a loss, the clears, and use of
// the same id again. The branches on `counted` hold the differences between kept sources and
// producers.
TEST_P(EveryRestoreKind, RestoresEachTextureFromItsOwnSourceUntilCleared)
{
    const RestoreKind& kind = GetParam();
    const auto small = drawn(2, RED);
    const auto large = drawn(3, BLUE);
    kind.set(mSaver, small, "Inset", {2, RED}, mLater);
    kind.set(mSaver, large, "Inset", {3, BLUE}, mLater);
    // Two registrations count as 2 for a kept source, but a producer only reports whether the id
    // is registered, hence 1.
    EXPECT_EQ(kind.registered(mSaver, "Inset"), kind.counted ? 2u : 1u);
    EXPECT_TRUE(mLater.empty()) << "nothing is made before a context is lost";

    loseContext({small, large});
    // Kept sources have restored the textures by the time `loseContext` returns. Producers have
    // only promised: one delivery for each texture.
    if (!kind.counted) {
        EXPECT_EQ(small->nativeWidth(), 1) << "the producer has not delivered yet";
        EXPECT_EQ(mLater.size(), 2u);
        deliverLater();
    }
    EXPECT_EQ(small->nativeWidth(), 2);
    EXPECT_EQ(colourOf(small), RED);
    EXPECT_EQ(large->nativeWidth(), 3);
    EXPECT_EQ(colourOf(large), BLUE);

    // For a producer this one call ends the registration of `large` as well; for a counted kind
    // `large` stays registered until its own clear.
    kind.clear(mSaver, "Inset", small);
    EXPECT_FALSE(small->hasRestoreHook());
    if (kind.counted) {
        EXPECT_EQ(kind.registered(mSaver, "Inset"), 1u);
        EXPECT_TRUE(small->isDisposed());
        EXPECT_FALSE(large->isDisposed()) << "the other owner's texture is still shown";
        loseContext({large});
        EXPECT_EQ(colourOf(large), BLUE);
        kind.clear(mSaver, "Inset", large);
        EXPECT_TRUE(large->isDisposed());
    } else {
        EXPECT_FALSE(small->isDisposed()) << "a producer's texture is not released by the registry";
        EXPECT_FALSE(large->isDisposed());
    }
    // Both branches meet here with nothing registered: the counted kinds after two clears, the
    // producers after one.
    EXPECT_EQ(kind.registered(mSaver, "Inset"), 0u);
    EXPECT_FALSE(large->hasRestoreHook());
    kind.clear(mSaver, "Inset", large); // not registered any more: nothing
    kind.clear(mSaver, "NeverRegistered", large);

    // Cleared, the id can be used again.
    const auto again = drawn(2, BLUE);
    kind.set(mSaver, again, "Inset", {2, BLUE}, mLater);
    EXPECT_EQ(kind.registered(mSaver, "Inset"), 1u);
    loseContext({again});
    // Does nothing for the kept sources, whose list of promises is empty.
    deliverLater();
    EXPECT_EQ(colourOf(again), BLUE);
}

// The same steps for every kind with the handling off: no registration, no hook, no promise, no
// restore and no release.
TEST_P(EveryRestoreKind, DoesNothingAtAllWhileLostContextHandlingIsOff)
{
    const RestoreKind& kind = GetParam();
    ContextSaver off(false);
    const auto texture = drawn(2, RED);
    kind.set(off, texture, "Inset", {2, RED}, mLater);
    EXPECT_EQ(kind.registered(off, "Inset"), 0u);
    EXPECT_FALSE(texture->hasRestoreHook());

    loseContext({texture});
    EXPECT_TRUE(mLater.empty());
    EXPECT_EQ(texture->nativeWidth(), 1) << "nothing restores it";

    kind.clear(off, "Inset", texture);
    EXPECT_FALSE(texture->isDisposed());
}

// The last argument names each run after its row, as in ".../PixelImage", instead of by its index.
INSTANTIATE_TEST_SUITE_P(Kinds, EveryRestoreKind, ::testing::ValuesIn(KINDS),
                         [](const ::testing::TestParamInfo<RestoreKind>& info) { return info.param.name; });

TEST_F(ContextSaverTest, CompressedBytesThatAreNotAPictureLeaveTheTextureAsTheLostContextLeftIt)
{
    // Begins as a PNG does but holds no picture, so looking at the first bytes alone would not be
    // enough to reject it.
    const std::vector<std::uint8_t> garbage{0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A, 0, 1, 0xFF};
    const auto kept = drawn(2, RED);
    const auto produced = drawn(2, RED);
    mSaver.setByteArrayRestore(kept, "Broken", garbage);
    // The same bytes through a producer, so that both ways of supplying them meet the failure. The
    // capture by reference works because `garbage` lives to the end of the test.
    mSaver.setByteArrayRestoreFunction(
        produced, "Broken", [&garbage](const ContextSaver::ByteArrayDelivery& deliver) { deliver(garbage); });
    // Bad bytes must not raise an error out of the restore; the width of 1 below shows that both
    // textures keep what the loss left in them.
    EXPECT_NO_THROW(loseContext({kept, produced}));
    EXPECT_EQ(kept->nativeWidth(), 1);
    EXPECT_EQ(produced->nativeWidth(), 1);
    EXPECT_TRUE(kept->hasRestoreHook()) << "still registered; its owner clears it";
}

// A weak pointer watches the bitmap without keeping it alive. Once the inner block has ended, only
// the registry's references are left.
TEST_F(ContextSaverTest, TheRegistryLetsGoOfABitmapAtItsLastClear)
{
    const auto texture = drawn(2, RED);
    std::weak_ptr<runtime::NativeBitmap> watched;
    {
        auto bitmap = bitmapOf({2, RED});
        watched = bitmap;
        mSaver.setBitmapRestore(texture, "Picture", bitmap);
        // Registered twice, so the bitmap must survive the first clear and be freed by the second.
        mSaver.setBitmapRestore(texture, "Picture", bitmap);
    }
    mSaver.clearBitmapRestore("Picture", texture);
    EXPECT_FALSE(watched.expired()) << "one registration is left";
    mSaver.clearBitmapRestore("Picture", texture);
    EXPECT_TRUE(watched.expired());
}

} // namespace
