#pragma once

#include "platform/display/PixelImage.h"
#include "platform/display/Point.h"
#include "platform/display/Rectangle.h"

#include <SDL.h>

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

namespace display {

/// A picture to draw quads with. A root texture owns the pixels and its GPU texture; a sub-
/// texture is a region of another texture (an atlas region), borrowed from it.
///
/// Identity survives a lost GPU context: the `SDL_Texture` behind a root texture is replaceable.
/// The renderer uploads pixels when a texture is first drawn; after a render-device reset it
/// drops every GPU texture, textures made from encoded bytes decode them again, and textures
/// with a restore hook get their pixels from the hook (the texture restoration registry sets
/// those hooks on textures made at run time).
class Texture : public std::enable_shared_from_this<Texture> {
public:
    /// Thrown (prefix, with the name after it) when encoded bytes are not a picture.
    static inline const std::string DECODE_FAILED = "Cannot decode picture: ";

    /// A root texture of these pixels (copied), measuring pixels / `scale` stage units. Without
    /// mipmaps; never a render target.
    static std::shared_ptr<Texture> fromPixels(const PixelImage& pixels, float scale = 1);
    /// A root texture decoded from PNG bytes. The bytes are borrowed and must outlive the
    /// texture (the embedded pack is static): a reset decodes them again. Throws
    /// std::runtime_error (DECODE_FAILED + name) when they do not decode.
    static std::shared_ptr<Texture> fromEncoded(std::span<const unsigned char> bytes, const std::string& name,
                                                float scale = 1);
    /// A region of `parent` in the parent's stage units; `frame` (in the region's units) gives
    /// the trimmed margins when the region was cut from a larger picture.
    static std::shared_ptr<Texture> fromTexture(std::shared_ptr<Texture> parent, const Rectangle& region,
                                                std::optional<Rectangle> frame = std::nullopt);

    /// Width in stage units (the frame's width when it has a frame).
    float width() const;
    /// Height in stage units.
    float height() const;
    /// Width in pixels of the root.
    int nativeWidth() const;
    /// Height in pixels of the root.
    int nativeHeight() const;
    /// Pixels per stage unit.
    float scale() const;
    /// The frame (trim margins), if any.
    const std::optional<Rectangle>& frame() const { return mFrame; }
    /// The region within the root texture, in the root's stage units.
    const Rectangle& region() const { return mRegion; }
    /// The centre (root texture coordinates, 0..1) of an opaque white square on the root's
    /// pixels, when the page has one: a plain colour quad drawn with that point as its texture
    /// coordinates looks the same and joins the page's batch.
    const std::optional<Point>& whiteTexel() const { return root()->mWhiteTexel; }
    /// Records where the root's pixels hold an opaque white square (see `whiteTexel`).
    void setWhiteTexel(Point uv) { root()->mWhiteTexel = uv; }
    /// Counts the times the root's pixels were replaced (`upload`): the same texture with another
    /// version draws another picture.
    std::uint64_t pixelsVersion() const { return root()->mPixelsVersion; }
    /// The name a decoded picture was made with ("" for pixels made at run time).
    const std::string& name() const { return root()->mName; }
    /// The root texture that owns the pixels.
    Texture* root() { return mRoot ? mRoot : this; }
    /// The root texture that owns the pixels.
    const Texture* root() const { return mRoot ? mRoot : this; }
    /// Maps a texture coordinate 0..1 of this texture to one of the root.
    void toRootUv(float u, float v, float& rootU, float& rootV) const;
    /// The root coordinates of this texture's edges: u = 0, u = 1, v = 0, v = 1 mapped by
    /// `toRootUv` (the same numbers), kept until the root's size changes. Most corners drawn lie
    /// on an edge, so drawing them costs a look-up instead of a division.
    struct EdgeUv {
        float left, right, top, bottom;
    };
    const EdgeUv& edgeUv() const
    {
        const Rectangle& rootRegion = root()->mRegion;
        if (rootRegion.width != mEdgeRootWidth || rootRegion.height != mEdgeRootHeight) {
            toRootUv(0, 0, mEdgeUv.left, mEdgeUv.top);
            toRootUv(1, 1, mEdgeUv.right, mEdgeUv.bottom);
            mEdgeRootWidth = rootRegion.width;
            mEdgeRootHeight = rootRegion.height;
        }
        return mEdgeUv;
    }
    /// A handle of the root texture that owns the pixels (`self` when it is the root).
    const std::shared_ptr<Texture>& rootHandle(const std::shared_ptr<Texture>& self) const
    {
        if (!mParent)
            return self;
        return mParent->mParent ? mParent->rootHandle(mParent) : mParent;
    }

    /// Replaces the pixels of a root texture (same or new size); uploaded at the next draw.
    /// What a restore hook calls.
    void upload(PixelImage pixels);
    /// The action run after a lost context has been recreated; replaces an earlier hook.
    void setRestoreHook(std::function<void(Texture&)> hook) { root()->mRestoreHook = std::move(hook); }
    /// Removes the restore hook.
    void clearRestoreHook() { root()->mRestoreHook = nullptr; }
    /// Whether a restore hook is set.
    bool hasRestoreHook() const { return static_cast<bool>(root()->mRestoreHook); }
    /// Releases the pixels and the GPU texture of a root; a second call does nothing. A sub-
    /// texture's dispose does nothing (it is borrowed).
    void dispose();
    /// Whether the root was disposed.
    bool isDisposed() const { return root()->mDisposed; }

    // --- Used by the renderer --------------------------------------------------------------

    /// The GPU texture for `renderer`, uploading the pixels first when needed; null when there is
    /// nothing to upload (disposed) or SDL fails.
    SDL_Texture* nativeTexture(SDL_Renderer* renderer);
    /// Forgets the GPU texture after the context was lost, and gets the pixels back: decodes the
    /// encoded bytes again, or runs the restore hook.
    void restoreAfterReset();
    /// The pixels waiting for upload (empty once uploaded to a GPU that can get them back).
    const PixelImage& pendingPixels() const { return root()->mPixels; }
    /// Frees the GPU texture (the renderer calls it before its SDL renderer goes away).
    void releaseNative();
    /// True the first time it is asked (the renderer remembers each root it uploads once).
    bool markTracked() { return std::exchange(root()->mTracked, true) == false; }
    /// The halo of the root's pixels inside `area` (root pixels, clipped to the root): their
    /// opacity blurred out to `radius` pixels beyond the area on every side, at full `strength`
    /// (0..1) where it meets the shape, in white so that a vertex colour tints it; worked out at
    /// `resolution` (0..1] of full size. Made once for each set of arguments and kept with the
    /// root; null when the root's pixels cannot be had (disposed, or only a restore hook).
    std::shared_ptr<Texture> halo(const SDL_Rect& area, int radius, float strength, float resolution);
    /// Marks an area of the root's pixels as taken (an atlas region, in root pixels), so that
    /// pictures made at run time are never placed over it.
    void reserveArea(const Rectangle& area);
    /// Puts pixels made at run time on a free, transparent part of a baked page (a decoded
    /// root with a white square) and returns the region showing them, so that they are drawn
    /// in the page's batches; null when the page has no room or is no such page. The pixels
    /// stay with the page and are written again whenever the page is (after a lost context).
    std::shared_ptr<Texture> placeOnPage(const PixelImage& pixels);
    /// Whether every root pixel of `area` and of the one-pixel ring around it (clipped to the
    /// root) is fully opaque and of one colour: then drawing the area without blending, or
    /// blended at full opacity, nearest or bilinear, gives the same pixels. Worked out once for
    /// each area and kept with the root; false when the root's pixels cannot be had.
    bool isSolid(const SDL_Rect& area);
    /// The colour 0xAARRGGBB of a root made from pixels at run time whose pixels are all alike;
    /// none for a decoded picture, for mixed pixels or when the pixels cannot be had. Worked
    /// out once for each upload and kept with the root.
    std::optional<std::uint32_t> singleColour();

    ~Texture();
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

private:
    Texture() = default;
    void decode();
    /// The GPU texture with the root's own pixels (`nativeTexture` without the placed ones).
    SDL_Texture* nativeTextureOfPixels(SDL_Renderer* renderer);
    /// Where a w x h picture fits on the root, clear of every taken area and placed picture.
    std::optional<SDL_Rect> freeSpot(int w, int h) const;
    /// Sizes the GPU texture of `renderer` to w x h (made anew when it differs); false when SDL fails.
    bool ensureNative(SDL_Renderer* renderer, int w, int h);
    /// Decodes the encoded bytes band by band into the GPU texture of `renderer` (or, without a
    /// renderer, only checks them and takes their size); false when they need the general decoder.
    bool decodeInBands(SDL_Renderer* renderer);
    /// Rows [y0, y1) of the root's pixels, whole rows (x as in the picture, y counted from y0):
    /// copied from those kept, else decoded again band by band keeping only these rows, so a
    /// question about a small area of a large page never holds the whole page (nothing is kept).
    PixelImage rowsOf(int y0, int y1) const;
    /// `rowsOf` without the pictures placed on the page.
    PixelImage ownRowsOf(int y0, int y1) const;

    // Root only.
    PixelImage mPixels;
    int mNativeWidth = 0;
    int mNativeHeight = 0;
    float mScale = 1;
    std::span<const unsigned char> mEncoded;
    std::string mName;
    SDL_Texture* mNative = nullptr;
    SDL_Renderer* mNativeOwner = nullptr;
    bool mNeedsUpload = false;
    bool mDisposed = false;
    bool mTracked = false;
    std::function<void(Texture&)> mRestoreHook;
    std::optional<Point> mWhiteTexel;
    std::uint64_t mPixelsVersion = 0;
    // Halos made from this root: area x, y, w, h, radius, strength and resolution in hundredths.
    // A halo placed on this page is kept as its region (a texture of it would hold the page).
    struct Halo {
        std::shared_ptr<Texture> own;
        Rectangle onPage;
    };
    std::map<std::array<int, 7>, Halo> mHalos;
    // Atlas regions on the root, and pictures placed on its free parts at run time (written to
    // the GPU texture after the root's own pixels whenever those are).
    std::vector<SDL_Rect> mTaken;
    struct Placed {
        SDL_Rect at;
        PixelImage pixels;
    };
    std::vector<Placed> mPlaced;
    bool mPlacedWritten = true;
    // Answers of isSolid: area x, y, w, h.
    std::map<std::array<int, 4>, bool> mSolidAreas;
    // Answer of singleColour, once asked since the last upload.
    std::optional<std::optional<std::uint32_t>> mSingleColour;

    // Sub-texture only.
    std::shared_ptr<Texture> mParent;
    // The parent's root, held through `mParent`: found once, not by walking up at every draw.
    Texture* mRoot = nullptr;
    Rectangle mRegion;
    std::optional<Rectangle> mFrame;

    // The edges' root coordinates and the root size they were worked out for (none yet: a root
    // is never -1 wide).
    mutable EdgeUv mEdgeUv{};
    mutable float mEdgeRootWidth = -1;
    mutable float mEdgeRootHeight = -1;
};

/// Shared handle of a texture.
using TexturePtr = std::shared_ptr<Texture>;

} // namespace display
