/*
 * Holds pictures for drawing, either from raw pixels or from encoded bytes that are decoded again
 * when needed. A texture cut from another stores only its region; pixels, the SDL texture and the
 * caches belong to the root, to which the methods forward. Uploading is lazy: nativeTexture
 * creates or refreshes the SDL texture on demand and then drops pixels that can be had again.
 * Pictures placed on a page, halos among them, are kept in a list and written over the page's own
 * pixels after a fresh upload. Replacing pixels discards that list and the cached results, and a
 * renderer reset leads back through the same lazy path.
 */
#include "platform/display/Texture.h"
#include "platform/display/ChangeMark.h"
#include "platform/display/PngBands.h"

#include "platform/runtime/PngCodec.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <stdexcept>

namespace display {
namespace {

PixelImage decodePng(std::span<const unsigned char> encoded, const std::string& name)
{
    try {
        runtime::PngCodec::Rgba picture = runtime::PngCodec::decode(encoded);
        return PixelImage(picture.width, picture.height, std::move(picture.pixels));
    } catch (const std::runtime_error& e) {
        // Rewrapped so that the message names the picture as well as the decoder's reason.
        throw std::runtime_error(Texture::DECODE_FAILED + name + " (" + e.what() + ")");
    }
}

// One box-blur pass of `radius` along the rows (or the columns) of a w x h map.
void boxBlur(std::vector<float>& map, int w, int h, int radius, bool alongRows)
{
    // A separate buffer is needed because the sliding sum later subtracts values behind the
    // current position, which must still be unblurred.
    std::vector<float> out(map.size());
    const int length = alongRows ? w : h;
    const int lines = alongRows ? h : w;
    // The divisor is the full window even at the ends, so whatever lies outside counts as zero.
    // With radius 1 the row 0, 3, 0 becomes 1, 1, 1.
    const float norm = 1.0f / static_cast<float>(2 * radius + 1);
    for (int line = 0; line < lines; ++line) {
        const auto index = [&](int i) {
            return alongRows ? static_cast<std::size_t>(line) * w + i : static_cast<std::size_t>(i) * w + line;
        };
        float sum = 0;
        for (int i = 0; i <= radius && i < length; ++i)
            sum += map[index(i)];
        for (int i = 0; i < length; ++i) {
            out[index(i)] = sum * norm;
            // The sum slides along by adding the value entering the window and subtracting the one
            // leaving it, so the cost per pixel does not grow with the radius.
            if (i + radius + 1 < length)
                sum += map[index(i + radius + 1)];
            if (i - radius >= 0)
                sum -= map[index(i - radius)];
        }
    }
    map.swap(out);
}

} // namespace

std::shared_ptr<Texture> Texture::fromPixels(const PixelImage& pixels, float scale)
{
    std::shared_ptr<Texture> texture(new Texture());
    // Sizes are divided by the scale, so zero and negative values fall back to 1.
    texture->mScale = scale > 0 ? scale : 1;
    texture->upload(pixels);
    return texture;
}

std::shared_ptr<Texture> Texture::fromEncoded(std::span<const unsigned char> bytes, const std::string& name,
                                              float scale)
{
    std::shared_ptr<Texture> texture(new Texture());
    texture->mScale = scale > 0 ? scale : 1;
    // The bytes and name have to be set before decoding, since both ways of decoding read them
    // from the texture.
    texture->mEncoded = bytes;
    texture->mName = name;
    // Decoded once now, so a broken picture fails while loading; the pixels are decoded again
    // when the texture is first drawn, and the renderer's copy is then the only one. Plain
    // pictures go band by band both times, so no whole copy of their pixels is ever made.
    if (!texture->decodeInBands(nullptr)) {
        // Releasing the pixels afterwards keeps the size and region that decoding recorded, so the
        // texture can be measured and cut up before its first draw.
        texture->decode();
        texture->mPixels.release();
    }
    return texture;
}

std::shared_ptr<Texture> Texture::fromTexture(std::shared_ptr<Texture> parent, const Rectangle& region,
                                              std::optional<Rectangle> frame)
{
    if (!parent)
        return nullptr;
    std::shared_ptr<Texture> texture(new Texture());
    // Kept relative to the root, so drawing never walks the chain.
    texture->mRegion = {parent->mRegion.x + region.x, parent->mRegion.y + region.y, region.width, region.height};
    texture->mFrame = frame;
    // Must come before the parent is moved from on the next line. The root is a plain pointer; the
    // shared parent keeps the chain up to it alive.
    texture->mRoot = parent->root();
    texture->mParent = std::move(parent);
    return texture;
}

Texture::~Texture() { releaseNative(); }

// With a frame, the reported size is the frame's and not that of the region holding the pixels.
float Texture::width() const { return mFrame ? mFrame->width : mRegion.width; }
float Texture::height() const { return mFrame ? mFrame->height : mRegion.height; }
int Texture::nativeWidth() const { return root()->mNativeWidth; }
int Texture::nativeHeight() const { return root()->mNativeHeight; }
float Texture::scale() const { return root()->mScale; }

void Texture::toRootUv(float u, float v, float& rootU, float& rootV) const
{
    const Texture* r = root();
    const float rootWidth = r->mRegion.width;
    const float rootHeight = r->mRegion.height;
    // A region at x 128, 64 wide, in a root 512 wide maps u 0.5 to (128 + 32) / 512 = 0.3125. An
    // empty root gives 0 instead of dividing by zero.
    rootU = rootWidth > 0 ? (mRegion.x + u * mRegion.width) / rootWidth : 0;
    rootV = rootHeight > 0 ? (mRegion.y + v * mRegion.height) / rootHeight : 0;
}

void Texture::upload(PixelImage pixels)
{
    Texture* r = root();
    r->mPixels = std::move(pixels);
    r->mNativeWidth = r->mPixels.width();
    r->mNativeHeight = r->mPixels.height();
    // Regions are in logical units: 256 pixels at scale 2 make a width of 128.
    r->mRegion = {0, 0, r->mNativeWidth / r->mScale, r->mNativeHeight / r->mScale};
    r->mNeedsUpload = true;
    ++r->mPixelsVersion;
    r->mSolidAreas.clear();
    r->mSingleColour.reset();
    // Halos and placed pictures belong to the pixels replaced.
    r->mHalos.clear();
    r->mPlaced.clear();
    r->mPlacedWritten = true;
    ChangeMark::raise();
}

void Texture::reserveArea(const Rectangle& area)
{
    Texture* r = root();
    // Rounded outwards so that partly covered pixels are reserved too: 10.25 to 20.25 at scale 2
    // is 20.5 to 40.5 and takes pixels 20 up to 41.
    const int left = static_cast<int>(std::floor(area.x * r->mScale));
    const int top = static_cast<int>(std::floor(area.y * r->mScale));
    r->mTaken.push_back({left, top, static_cast<int>(std::ceil(area.right() * r->mScale)) - left,
                         static_cast<int>(std::ceil(area.bottom() * r->mScale)) - top});
}

std::optional<SDL_Rect> Texture::freeSpot(int w, int h) const
{
    // Atlas regions carry a bleed of their edge pixels around them, and a placed picture keeps
    // a transparent ring so that filtering at its edge reads nothing of its neighbours.
    constexpr int CLEARANCE = 4;
    const auto padded = [](const SDL_Rect& r) {
        return SDL_Rect{r.x - CLEARANCE, r.y - CLEARANCE, r.w + 2 * CLEARANCE, r.h + 2 * CLEARANCE};
    };
    std::vector<SDL_Rect> blocked;
    for (const SDL_Rect& taken : mTaken)
        blocked.push_back(padded(taken));
    for (const Placed& placed : mPlaced)
        blocked.push_back(padded(placed.at));
    // A free spot has a blocked edge (or the page's) to its left and above it.
    std::vector<int> xs{CLEARANCE}, ys{CLEARANCE};
    // An area at x 0, 100 wide, is padded to span -4 to 104, so 104 becomes a candidate that
    // leaves exactly the clearance between the two pictures.
    for (const SDL_Rect& b : blocked) {
        xs.push_back(b.x + b.w);
        ys.push_back(b.y + b.h);
    }
    // Sorting makes the search take the topmost spot, and the leftmost one in that row.
    std::sort(xs.begin(), xs.end());
    std::sort(ys.begin(), ys.end());
    for (int y : ys)
        for (int x : xs) {
            const SDL_Rect spot{x, y, w, h};
            if (x < CLEARANCE || y < CLEARANCE || x + w + CLEARANCE > mNativeWidth || y + h + CLEARANCE > mNativeHeight)
                continue;
            // Rectangles that merely touch do not intersect in SDL, so a spot directly against a
            // padded edge is accepted.
            if (std::none_of(blocked.begin(), blocked.end(),
                             [&spot](const SDL_Rect& b) { return SDL_HasIntersection(&spot, &b) == SDL_TRUE; }))
                return spot;
        }
    return std::nullopt;
}

std::shared_ptr<Texture> Texture::placeOnPage(const PixelImage& pixels)
{
    Texture* r = root();
    if (r != this)
        return r->placeOnPage(pixels);
    // Null tells the caller to use a texture of its own; halo does so.
    if (!mWhiteTexel || mEncoded.empty() || mDisposed || pixels.width() <= 0 || pixels.height() <= 0)
        return nullptr;
    const auto spot = freeSpot(pixels.width(), pixels.height());
    if (!spot)
        return nullptr;
    // The pixels stay in the list because a later upload of the page overwrites them and
    // nativeTexture has to write them again.
    mPlaced.push_back({*spot, pixels});
    mPlacedWritten = false;
    ++mPixelsVersion;
    // Solid answers were worked out from what the page showed before; the new picture may change
    // them.
    mSolidAreas.clear();
    ChangeMark::raise();
    // fromTexture expects logical units, so the pixel spot is divided by the scale.
    return fromTexture(shared_from_this(),
                       {static_cast<float>(spot->x) / mScale, static_cast<float>(spot->y) / mScale,
                        static_cast<float>(spot->w) / mScale, static_cast<float>(spot->h) / mScale});
}

void Texture::dispose()
{
    // A texture cut from another leaves the shared pixels alone, and a second call does nothing.
    if (mParent || mDisposed)
        return;
    releaseNative();
    mPixels.release();
    mRestoreHook = nullptr;
    mHalos.clear();
    mPlaced.clear();
    mSolidAreas.clear();
    mSingleColour.reset();
    mDisposed = true;
}

void Texture::decode() { upload(decodePng(mEncoded, mName)); }

PixelImage Texture::rowsOf(int y0, int y1) const
{
    PixelImage rows = ownRowsOf(y0, y1);
    // Pictures placed on the page are part of what it shows.
    const Texture* r = root();
    // Repeats the clamp made in ownRowsOf, so that row 0 of the image and this number mean the
    // same page row.
    const int first = std::max(0, y0);
    for (const Placed& placed : r->mPlaced)
        for (int y = std::max(placed.at.y, first); y < placed.at.y + placed.at.h && y - first < rows.height(); ++y)
            for (int x = 0; x < placed.at.w; ++x)
                rows.setPixel(placed.at.x + x, y - first, placed.pixels.pixel(x, y - placed.at.y));
    return rows;
}

PixelImage Texture::ownRowsOf(int y0, int y1) const
{
    const Texture* r = root();
    y0 = std::max(0, y0);
    if (r->mDisposed || y1 <= y0)
        return {};
    const auto copyRows = [y0, y1](const PixelImage& whole) {
        // Rows below the picture are left out, so the result can be shorter than asked for, or
        // empty.
        const int last = std::min(y1, whole.height());
        if (last <= y0)
            return PixelImage{};
        const std::size_t rowBytes = static_cast<std::size_t>(whole.width()) * 4;
        const auto bytes = whole.bytes().subspan(static_cast<std::size_t>(y0) * rowBytes,
                                                 static_cast<std::size_t>(last - y0) * rowBytes);
        return PixelImage(whole.width(), last - y0, std::vector<std::uint8_t>(bytes.begin(), bytes.end()));
    };
    // Pixels still in memory are the cheapest source. Without them the encoded bytes are decoded
    // again, in bands if possible and as a whole otherwise.
    if (r->mPixels.width() > 0 || r->mEncoded.empty())
        return copyRows(r->mPixels);

    struct Rows {
        int first, last, width = 0;
        std::vector<std::uint8_t> rgba;
    } rows{y0, y1, 0, {}};
    // The callbacks capture nothing and reach their state through the context pointer. The end row
    // is cut to the picture's height here, before the bands are copied.
    const auto onSize = [](void* context, int width, int height) {
        auto* wanted = static_cast<Rows*>(context);
        wanted->width = width;
        wanted->last = std::min(wanted->last, height);
        return true;
    };
    const auto onBand = [](void* context, int y, int count, const std::uint8_t* pixels) {
        auto* wanted = static_cast<Rows*>(context);
        // Keeps the overlap of band and request: for rows 10 to 20, a band of 8 rows starting at 8
        // gives rows 10 to 16, which are its own rows 2 to 8.
        const int from = std::max(y, wanted->first);
        const int to = std::min(y + count, wanted->last);
        const std::size_t rowBytes = static_cast<std::size_t>(wanted->width) * 4;
        if (to > from)
            wanted->rgba.insert(wanted->rgba.end(), pixels + static_cast<std::size_t>(from - y) * rowBytes,
                                pixels + static_cast<std::size_t>(to - y) * rowBytes);
    };
    try {
        if (PngBands::decode(r->mEncoded, &rows, onSize, onBand) == PngBands::Result::Decoded)
            return rows.last > rows.first ? PixelImage(rows.width, rows.last - rows.first, std::move(rows.rgba))
                                          : PixelImage{};
        return copyRows(decodePng(r->mEncoded, r->mName));
    } catch (const std::exception&) {
        return {}; // the bytes decoded once; only memory can fail here
    }
}

bool Texture::isSolid(const SDL_Rect& area)
{
    Texture* r = root();
    if (r != this)
        return r->isSolid(area);
    // The answer is remembered per rectangle, as finding it may mean decoding the picture again.
    const std::array<int, 4> key{area.x, area.y, area.w, area.h};
    if (const auto found = mSolidAreas.find(key); found != mSolidAreas.end())
        return found->second;
    bool solid = false;
    // Looks one pixel beyond the area on each side, as far as the page goes, so that filtering at
    // its edge meets the same colour.
    const int x0 = std::max(area.x - 1, 0);
    const int y0 = std::max(area.y - 1, 0);
    const PixelImage source = area.w > 0 && area.h > 0 ? rowsOf(y0, area.y + area.h + 1) : PixelImage{};
    const int x1 = std::min(area.x + area.w + 1, source.width());
    const int y1 = y0 + source.height();
    if (area.w > 0 && area.h > 0 && x1 > x0 && y1 > y0) {
        const auto bytes = source.bytes();
        const auto at = [&](int x, int y) {
            return bytes.subspan((static_cast<std::size_t>(y - y0) * source.width() + x) * 4, 4);
        };
        const auto first = at(x0, y0);
        // One colour is not enough: it must be fully opaque, and then every pixel must match the
        // first.
        solid = first[3] == 255;
        for (int y = y0; y < y1 && solid; ++y)
            for (int x = x0; x < x1 && solid; ++x)
                solid = std::equal(first.begin(), first.end(), at(x, y).begin());
    }
    mSolidAreas.emplace(key, solid);
    return solid;
}

std::optional<std::uint32_t> Texture::singleColour()
{
    Texture* r = root();
    if (r != this)
        return r->singleColour();
    // The outer optional says whether the pixels were examined, the inner one whether a single
    // colour was found, so a negative answer is remembered too.
    if (!mSingleColour) {
        std::optional<std::uint32_t> colour;
        const auto bytes = mPixels.bytes();
        if (mEncoded.empty() && !mDisposed && bytes.size() >= 4) {
            const auto same = [&bytes](std::size_t at) {
                return bytes[at] == bytes[0] && bytes[at + 1] == bytes[1] && bytes[at + 2] == bytes[2] &&
                       bytes[at + 3] == bytes[3];
            };
            // Starts at the second pixel; a picture of one pixel skips the loop and counts as a
            // single colour.
            std::size_t at = 4;
            while (at < bytes.size() && same(at))
                at += 4;
            // Packed as 0xAARRGGBB: the bytes 255, 128, 0, 255 give 0xFFFF8000.
            if (at >= bytes.size())
                colour = (std::uint32_t{bytes[3]} << 24) | (std::uint32_t{bytes[0]} << 16) |
                         (std::uint32_t{bytes[1]} << 8) | bytes[2];
        }
        mSingleColour = colour;
    }
    return *mSingleColour;
}

std::shared_ptr<Texture> Texture::halo(const SDL_Rect& area, int radius, float strength, float resolution)
{
    Texture* r = root();
    if (r != this)
        return r->halo(area, radius, strength, resolution);
    // The area is cut to the page first, so requests that differ only outside it share one cached
    // halo.
    const int x0 = std::clamp(area.x, 0, mNativeWidth);
    const int y0 = std::clamp(area.y, 0, mNativeHeight);
    const int x1 = std::clamp(area.x + area.w, 0, mNativeWidth);
    const int y1 = std::clamp(area.y + area.h, 0, mNativeHeight);
    if (x1 <= x0 || y1 <= y0 || mDisposed)
        return nullptr;
    radius = std::max(0, radius);
    // Values that are not finite become 1 before the key is built, since they could not be rounded
    // to a meaningful integer.
    resolution = std::clamp(std::isfinite(resolution) ? resolution : 1.0f, 0.05f, 1.0f);
    strength = std::isfinite(strength) ? std::max(0.0f, strength) : 1.0f;
    // Strength and resolution are keyed in hundredths, so 0.501 and 0.502 find the same halo.
    const std::array<int, 7> key{x0,
                                 y0,
                                 x1 - x0,
                                 y1 - y0,
                                 radius,
                                 static_cast<int>(std::lround(strength * 100)),
                                 static_cast<int>(std::lround(resolution * 100))};
    if (const auto found = mHalos.find(key); found != mHalos.end())
        return found->second.own ? found->second.own : fromTexture(shared_from_this(), found->second.onPage);

    const PixelImage source = rowsOf(y0, y1);
    if (source.width() < x1 || source.height() < y1 - y0)
        return nullptr;
    // The area's opacity, padded by the radius on every side and shrunk to the resolution (each
    // halo pixel takes the mean of the source pixels that fall in it).
    const int paddedWidth = x1 - x0 + 2 * radius;
    // A 100 x 40 area with radius 8 is padded to 116 x 56; at resolution 0.5 the halo is 58 x 28.
    const int paddedHeight = y1 - y0 + 2 * radius;
    const int w = std::max(1, static_cast<int>(std::ceil(static_cast<float>(paddedWidth) * resolution)));
    const int h = std::max(1, static_cast<int>(std::ceil(static_cast<float>(paddedHeight) * resolution)));
    std::vector<float> alpha(static_cast<std::size_t>(w) * h, 0.0f);
    // Weights each source pixel by the part of a halo pixel it fills: at resolution 0.5 four
    // opaque pixels add 0.25 each and reach 1.
    const float share = resolution * resolution / 255.0f;
    const auto bytes = source.bytes();
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            // The limit guards against an index past the last column should rounding push it
            // there.
            const int hx = std::min(w - 1, static_cast<int>(static_cast<float>(x - x0 + radius) * resolution));
            const int hy = std::min(h - 1, static_cast<int>(static_cast<float>(y - y0 + radius) * resolution));
            alpha[static_cast<std::size_t>(hy) * w + hx] +=
                static_cast<float>(bytes[(static_cast<std::size_t>(y - y0) * source.width() + x) * 4 + 3]) * share;
        }
    // Two box passes each way come close to a Gaussian and together reach the radius.
    if (radius > 0) {
        // Each pass takes half the radius, in halo pixels: radius 8 at resolution 0.5 gives 2, and
        // two passes reach 4 halo pixels, or 8 of the source.
        const int pass = std::max(1, static_cast<int>(std::lround(static_cast<float>(radius) * resolution / 2.0f)));
        for (int i = 0; i < 2; ++i) {
            boxBlur(alpha, w, h, pass, true);
            boxBlur(alpha, w, h, pass, false);
        }
    }
    // Blurred, a straight edge keeps half its opacity: doubled, the halo is at its full strength
    // where it meets the shape and fades from there.
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(w) * h * 4, 0xFF);
    // Only alpha is written and the colour stays white. A blurred value of 0.25 at strength 0.5
    // gives 0.5 * 0.5 * 255 + 0.5, stored as 64.
    for (std::size_t i = 0; i < alpha.size(); ++i)
        rgba[i * 4 + 3] = static_cast<std::uint8_t>(
            std::clamp(alpha[i] * 2.0f, 0.0f, 1.0f) * std::min(strength, 1.0f) * 255.0f + 0.5f);
    // On a baked page the halo is drawn in the page's batch, between the page's pictures.
    PixelImage pixels(w, h, std::move(rgba));
    if (auto placed = placeOnPage(pixels)) {
        // Only the region is remembered. A texture cut from this page holds a shared pointer to
        // it, so storing one here would make the page keep itself alive.
        mHalos.emplace(key, Halo{nullptr, placed->region()});
        return placed;
    }
    // The page could not take the halo, so it gets a texture of its own. That one has no link back
    // to the page and can be held in the cache.
    auto made = fromPixels(pixels);
    mHalos.emplace(key, Halo{made, {}});
    return made;
}

SDL_Texture* Texture::nativeTexture(SDL_Renderer* renderer)
{
    Texture* r = root();
    if (r != this)
        return r->nativeTexture(renderer);
    // Pictures placed on the page go over its own pixels whenever those are uploaded anew.
    const bool fresh = !mNative || mNativeOwner != renderer || mNeedsUpload;
    // The test above has to come before this call, which may create the SDL texture and clear
    // mNeedsUpload.
    SDL_Texture* native = nativeTextureOfPixels(renderer);
    // Writes the placed pictures after a fresh upload, or when one was added since the last time;
    // otherwise they are already there.
    if (native && (fresh || !mPlacedWritten)) {
        for (const Placed& placed : mPlaced)
            SDL_UpdateTexture(native, &placed.at, placed.pixels.bytes().data(), placed.pixels.width() * 4);
        mPlacedWritten = true;
    }
    return native;
}

SDL_Texture* Texture::nativeTextureOfPixels(SDL_Renderer* renderer)
{
    if (mDisposed || !renderer)
        return nullptr;
    if (mNative && mNativeOwner == renderer && !mNeedsUpload)
        return mNative;
    if (mPixels.width() == 0 && !mEncoded.empty()) {
        // Bands go straight into the SDL texture, so mPixels stays empty. If this fails, the whole
        // picture is decoded below.
        if (decodeInBands(renderer)) {
            mNeedsUpload = false;
            return mNative;
        }
        try {
            decode();
        } catch (const std::exception&) {
            return nullptr; // the bytes decoded once; only memory can fail here
        }
    }
    // With no pixels to upload, whatever SDL texture exists is handed back, which may be null.
    if (mPixels.width() == 0 || mPixels.height() == 0)
        return mNative;
    if (!ensureNative(renderer, mPixels.width(), mPixels.height()))
        return nullptr;
    SDL_UpdateTexture(mNative, nullptr, mPixels.bytes().data(), mPixels.width() * 4);
    mNeedsUpload = false;
    // The pixels can be had again from the encoded bytes or the restore hook; otherwise they
    // stay here for the next reset.
    if (!mEncoded.empty() || mRestoreHook)
        mPixels.release();
    return mNative;
}

bool Texture::ensureNative(SDL_Renderer* renderer, int w, int h)
{
    // An SDL texture belongs to the renderer that created it and cannot be drawn by another.
    if (mNative && mNativeOwner != renderer)
        releaseNative();
    int nativeW = 0, nativeH = 0;
    if (mNative)
        SDL_QueryTexture(mNative, nullptr, nullptr, &nativeW, &nativeH);
    // A texture of the right size is reused and only its content replaced.
    if (!mNative || nativeW != w || nativeH != h) {
        releaseNative();
        // RGBA32 means the byte order red, green, blue, alpha on any machine, which matches the
        // four bytes per pixel of the decoded rows.
        mNative = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, w, h);
        if (!mNative)
            return false;
        mNativeOwner = renderer;
        SDL_SetTextureBlendMode(mNative, SDL_BLENDMODE_BLEND);
    }
    return true;
}

// Works in two modes. Without a renderer it only checks that the bytes decode and records the
// size; with one it streams the bands into the SDL texture. False sends the callers that load or
// draw to the whole-picture decoder.
bool Texture::decodeInBands(SDL_Renderer* renderer)
{
    struct Target {
        Texture* texture;
        SDL_Renderer* renderer;
        int width;
    } target{this, renderer, 0};
    const auto onSize = [](void* context, int w, int h) {
        auto* t = static_cast<Target*>(context);
        Texture& texture = *t->texture;
        t->width = w;
        if (!t->renderer) {
            texture.mNativeWidth = w;
            texture.mNativeHeight = h;
            texture.mRegion = {0, 0, w / texture.mScale, h / texture.mScale};
            texture.mNeedsUpload = true;
            ChangeMark::raise();
            return true;
        }
        // The size must equal the one recorded at loading, because regions and texture coordinates
        // are based on it.
        return w == texture.mNativeWidth && h == texture.mNativeHeight && texture.ensureNative(t->renderer, w, h);
    };
    const auto onBand = [](void* context, int y, int rows, const std::uint8_t* pixels) {
        auto* t = static_cast<Target*>(context);
        if (!t->renderer)
            return;
        // A band spans the full width, so its rows follow one another without gaps and the pitch
        // is width times 4.
        const SDL_Rect band{0, y, t->width, rows};
        SDL_UpdateTexture(t->texture->mNative, &band, pixels, t->width * 4);
    };
    return PngBands::decode(mEncoded, &target, onSize, onBand) == PngBands::Result::Decoded;
}

void Texture::restoreAfterReset()
{
    Texture* r = root();
    if (r != this) {
        r->restoreAfterReset();
        return;
    }
    releaseNative();
    if (mDisposed)
        return;
    if (mRestoreHook) {
        // Copied first, because the hook receives this texture and may replace or clear the stored
        // hook, as dispose does, while it is still running.
        const auto hook = mRestoreHook;
        hook(*this);
    }
    // Nothing is uploaded here; the next nativeTexture call does it, from held pixels or by
    // decoding again.
    mNeedsUpload = true;
}

void Texture::releaseNative()
{
    if (mNative)
        SDL_DestroyTexture(mNative);
    // Cleared so that a repeated release, such as dispose followed by the destructor, does not
    // destroy the texture twice.
    mNative = nullptr;
    mNativeOwner = nullptr;
}

} // namespace display
