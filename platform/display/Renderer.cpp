#include "platform/display/Renderer.h"

#include "platform/display/DisplayObject.h"
#include "platform/display/GlowFilter.h"
#include "platform/display/Texture.h"
#include "platform/runtime/Trace.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

namespace display {
namespace {

// The longest side of a texture page the game packs (a GPU texture of any phone holds it).
constexpr int LARGEST_PAGE = 2048;

// The whole pixels a rectangle touches.
SDL_Rect toPixels(const Rectangle& r)
{
    const auto left = static_cast<int>(std::floor(r.x));
    const auto top = static_cast<int>(std::floor(r.y));
    return {left, top, static_cast<int>(std::ceil(r.right())) - left, static_cast<int>(std::ceil(r.bottom())) - top};
}

// TALVORO_TRACE_BATCHES=1 adds a line per batch to the trace: what breaks a screen's batches.
bool traceBatches()
{
    static const bool on = [] {
        const char* value = std::getenv("TALVORO_TRACE_BATCHES");
        return value && std::string(value) == "1";
    }();
    return on && runtime::Trace::enabled();
}

SDL_BlendMode toSdl(BlendMode mode)
{
    switch (mode) {
    case BlendMode::None:
        return SDL_BLENDMODE_NONE;
    case BlendMode::Add:
        return SDL_BLENDMODE_ADD;
    case BlendMode::Multiply:
        return SDL_BLENDMODE_MUL;
    case BlendMode::Auto:
    case BlendMode::Normal:
        break;
    }
    return SDL_BLENDMODE_BLEND;
}

// One 8-bit channel of a colour.
std::uint8_t byteOf(std::uint32_t color, int shift) { return static_cast<std::uint8_t>((color >> shift) & 0xFF); }

// An opacity 0..1 as the byte a vertex carries.
std::uint8_t alphaByte(float alpha)
{
    return static_cast<std::uint8_t>(std::clamp(alpha * 255.0f + 0.5f, 0.0f, 255.0f));
}

// Whether a texture coordinate lies on the texture's edge (0 or 1).
bool onEdge(float coordinate) { return coordinate == 0 || coordinate == 1; }

Vertex lerp(const Vertex& a, const Vertex& b, float t)
{
    const auto mix = [t](float from, float to) { return from + (to - from) * t; };
    std::uint32_t color = 0;
    for (int shift : {16, 8, 0}) {
        const float value =
            mix(static_cast<float>((a.color >> shift) & 0xFF), static_cast<float>((b.color >> shift) & 0xFF));
        color |= static_cast<std::uint32_t>(std::lround(value)) << shift;
    }
    return {mix(a.x, b.x), mix(a.y, b.y), mix(a.u, b.u), mix(a.v, b.v), color, mix(a.alpha, b.alpha)};
}

bool sameClip(const std::optional<Rectangle>& a, const std::optional<Rectangle>& b)
{
    return a.has_value() == b.has_value() && (!a || *a == *b);
}

// The halo of a textured screen-space quad: its texels' opacity, blurred by `reach` screen
// pixels beyond the quad, tinted with the glow colour. Corners 0, 1, 2 are the quad's top
// left, top right and bottom left; the texel-to-screen map they give places the halo.
std::optional<CachedQuad> haloOf(const CachedQuad& quad, const GlowFilter& glow, float reach)
{
    if (!quad.texture)
        return std::nullopt;
    const auto& v = quad.vertices;
    const auto texelsWide = static_cast<float>(quad.texture->nativeWidth());
    const auto texelsHigh = static_cast<float>(quad.texture->nativeHeight());
    const float u0 = v[0].u * texelsWide;
    const float u1 = v[1].u * texelsWide;
    const float t0 = v[0].v * texelsHigh;
    const float t2 = v[2].v * texelsHigh;
    if (std::abs(u1 - u0) < 0.5f || std::abs(t2 - t0) < 0.5f)
        return std::nullopt;
    const Point across{(v[1].x - v[0].x) / (u1 - u0), (v[1].y - v[0].y) / (u1 - u0)};
    const Point down{(v[2].x - v[0].x) / (t2 - t0), (v[2].y - v[0].y) / (t2 - t0)};
    const float pixelsPerTexel = std::hypot(across.x, across.y);
    if (!(pixelsPerTexel > 0) || !std::isfinite(reach))
        return std::nullopt;
    // The halo fades out over twice the blur.
    const int radius = static_cast<int>(std::lround(2.0f * std::max(0.0f, reach) / pixelsPerTexel));
    const int left = static_cast<int>(std::floor(std::min(u0, u1)));
    const int top = static_cast<int>(std::floor(std::min(t0, t2)));
    const SDL_Rect area{left, top, static_cast<int>(std::ceil(std::max(u0, u1))) - left,
                        static_cast<int>(std::ceil(std::max(t0, t2))) - top};
    auto halo = quad.texture->halo(area, radius, glow.strength, glow.resolution);
    if (!halo)
        return std::nullopt;
    // The halo covers the area widened by the radius, mapped the way the quad maps its texels.
    const float low[2] = {static_cast<float>(area.x - radius), static_cast<float>(area.y - radius)};
    const float high[2] = {static_cast<float>(area.x + area.w + radius), static_cast<float>(area.y + area.h + radius)};
    // The halo may lie on the quad's own page (drawn in its batch), or be a picture of its own.
    const Texture::EdgeUv edge = halo->edgeUv();
    CachedQuad out;
    for (std::size_t i = 0; i < 4; ++i) {
        const bool right = (i % 2 == 1) == (u1 > u0);
        const bool bottom = (i >= 2) == (t2 > t0);
        const float tu = right ? high[0] : low[0];
        const float tv = bottom ? high[1] : low[1];
        Vertex& corner = out.vertices[i];
        corner.x = v[0].x + (tu - u0) * across.x + (tv - t0) * down.x;
        corner.y = v[0].y + (tu - u0) * across.y + (tv - t0) * down.y;
        corner.u = right ? edge.right : edge.left;
        corner.v = bottom ? edge.bottom : edge.top;
        corner.color = glow.color;
        corner.alpha = v[i].alpha;
    }
    out.texture = halo->rootHandle(halo);
    out.blendMode = quad.blendMode;
    out.smoothing = TextureSmoothing::Bilinear;
    out.clip = quad.clip;
    return out;
}

// The clip as drawn: SDL clips to whole pixels, from floor(left) to ceil(right).
struct PixelClip {
    float left, top, right, bottom;
};

PixelClip pixelClip(const Rectangle& clip)
{
    return {std::floor(clip.x), std::floor(clip.y), std::ceil(clip.right()), std::ceil(clip.bottom())};
}

enum class ClipOutcome { Inside, Outside, Straddles };

Rectangle boundsOf(const std::array<Vertex, 4>& v)
{
    float left = v[0].x, right = v[0].x, top = v[0].y, bottom = v[0].y;
    for (const Vertex& corner : v) {
        left = std::min(left, corner.x);
        right = std::max(right, corner.x);
        top = std::min(top, corner.y);
        bottom = std::max(bottom, corner.y);
    }
    return {left, top, right - left, bottom - top};
}

Rectangle quadBounds(const CachedQuad& quad) { return boundsOf(quad.vertices); }

// Whether drawing inside `clip` leaves everything within `box` whole.
bool holds(const Rectangle& clip, const Rectangle& box)
{
    if (clip.isEmpty())
        return false;
    const PixelClip c = pixelClip(clip);
    return box.x >= c.left && box.right() <= c.right && box.y >= c.top && box.bottom() <= c.bottom;
}

// Where a quad lies against its clip: inside it needs no clip (and so may join the batches
// around it), outside it is not drawn; only a quad across its edge needs the clip.
ClipOutcome againstClip(const CachedQuad& quad, const Rectangle& box)
{
    if (!quad.clip)
        return ClipOutcome::Inside;
    if (quad.clip->isEmpty())
        return ClipOutcome::Outside;
    const PixelClip c = pixelClip(*quad.clip);
    if (box.right() <= c.left || box.x >= c.right || box.bottom() <= c.top || box.y >= c.bottom)
        return ClipOutcome::Outside;
    return holds(*quad.clip, box) ? ClipOutcome::Inside : ClipOutcome::Straddles;
}

// Whether the root pixels a quad samples are one opaque colour.
bool samplesOneOpaqueColour(const CachedQuad& quad)
{
    const auto texelsWide = static_cast<float>(quad.texture->nativeWidth());
    const auto texelsHigh = static_cast<float>(quad.texture->nativeHeight());
    float u0 = quad.vertices[0].u, u1 = u0, t0 = quad.vertices[0].v, t1 = t0;
    for (const Vertex& v : quad.vertices) {
        u0 = std::min(u0, v.u);
        u1 = std::max(u1, v.u);
        t0 = std::min(t0, v.v);
        t1 = std::max(t1, v.v);
    }
    const int left = static_cast<int>(std::floor(u0 * texelsWide));
    const int top = static_cast<int>(std::floor(t0 * texelsHigh));
    const SDL_Rect area{left, top, static_cast<int>(std::ceil(u1 * texelsWide)) - left,
                        static_cast<int>(std::ceil(t1 * texelsHigh)) - top};
    return quad.texture->isSolid(area);
}

// Corners 0 1 2 3 are top-left, top-right, bottom-left, bottom-right of an upright rectangle.
bool upright(const CachedQuad& quad)
{
    const auto& v = quad.vertices;
    return v[0].y == v[1].y && v[2].y == v[3].y && v[0].x == v[2].x && v[1].x == v[3].x;
}

// Whether every corner has the same colour and opacity.
bool evenlyColoured(const CachedQuad& quad)
{
    const auto& v = quad.vertices;
    return std::all_of(v.begin() + 1, v.end(),
                       [&v](const Vertex& corner) { return corner.color == v[0].color && corner.alpha == v[0].alpha; });
}

// Cuts an upright, evenly coloured quad to the whole pixels its clip lets through (those SDL's
// clip would), its texture coordinates following, so it needs no clip. The same pixels are
// drawn: a pixel is covered when its centre lies in the quad, and no centre lies on a whole
// pixel's edge. False (nothing changed) for any other quad.
bool cutToClip(CachedQuad& quad)
{
    auto& v = quad.vertices;
    constexpr float EPSILON = 1e-6f;
    if (!quad.clip || !upright(quad) || !evenlyColoured(quad) || v[1].x == v[0].x || v[2].y == v[0].y ||
        std::abs(v[0].u + v[3].u - v[1].u - v[2].u) > EPSILON || std::abs(v[0].v + v[3].v - v[1].v - v[2].v) > EPSILON)
        return false;
    const PixelClip c = pixelClip(*quad.clip);
    const Vertex origin = v[0];
    const float across = v[1].x - v[0].x;
    const float down = v[2].y - v[0].y;
    const float du[2] = {v[1].u - v[0].u, v[1].v - v[0].v};
    const float dv[2] = {v[2].u - v[0].u, v[2].v - v[0].v};
    for (Vertex& corner : v) {
        corner.x = std::clamp(corner.x, c.left, c.right);
        corner.y = std::clamp(corner.y, c.top, c.bottom);
        const float s = (corner.x - origin.x) / across;
        const float t = (corner.y - origin.y) / down;
        corner.u = origin.u + s * du[0] + t * dv[0];
        corner.v = origin.v + s * du[1] + t * dv[1];
    }
    quad.clip.reset();
    return true;
}

// Whether the software rasteriser draws a quad cut to its clip as it draws the quad clipped: it
// steps through a picture's texels from where a triangle starts, so only a plain quad on whole
// pixels, with a clip of whole pixels, is cut the same.
bool cutsExactlyInSoftware(const CachedQuad& quad)
{
    const auto whole = [](float value) { return value == std::floor(value); };
    if (quad.texture || !quad.clip || !whole(quad.clip->x) || !whole(quad.clip->y) || !whole(quad.clip->right()) ||
        !whole(quad.clip->bottom()))
        return false;
    return std::all_of(quad.vertices.begin(), quad.vertices.end(),
                       [&whole](const Vertex& corner) { return whole(corner.x) && whole(corner.y); });
}

// A quad of a picture whose pixels are all one colour is drawn as that colour times its
// corners' colours, without the picture: the same pixels wherever each product is exact (one
// of its two factors 0 or full), which is all this allows. Then it joins plain batches.
// `software`: drawn by the software rasteriser.
void drawPlainIfOneColour(CachedQuad& quad, bool software)
{
    const auto colour = quad.texture->singleColour();
    if (!colour)
        return;
    // The software rasteriser rounds the products of a copy its own way: there only what comes
    // out opaque is surely the same.
    if (software &&
        ((*colour >> 24) != 255 || !(quad.blendMode == BlendMode::Normal || quad.blendMode == BlendMode::None) ||
         std::any_of(quad.vertices.begin(), quad.vertices.end(),
                     [](const Vertex& corner) { return alphaByte(corner.alpha) < 255; })))
        return;
    const auto exact = [](std::uint32_t a, std::uint32_t b) { return a == 0 || a == 255 || b == 0 || b == 255; };
    const std::uint32_t pictureAlpha = *colour >> 24;
    for (const Vertex& corner : quad.vertices) {
        const std::uint32_t alpha = alphaByte(corner.alpha);
        if (!exact(pictureAlpha, alpha))
            return;
        for (int shift : {16, 8, 0})
            if (!exact((*colour >> shift) & 0xFF, (corner.color >> shift) & 0xFF))
                return;
    }
    for (Vertex& corner : quad.vertices) {
        const std::uint32_t alpha = alphaByte(corner.alpha);
        if (pictureAlpha == 0 || alpha == 0)
            corner.alpha = 0;
        else if (alpha == 255)
            corner.alpha = static_cast<float>(pictureAlpha) / 255.0f;
        // else the picture is opaque and the corner keeps its opacity
        std::uint32_t mixed = 0;
        for (int shift : {16, 8, 0})
            mixed |= (((*colour >> shift) & 0xFF) * ((corner.color >> shift) & 0xFF) / 255) << shift;
        corner.color = mixed;
        corner.u = 0;
        corner.v = 0;
    }
    quad.texture.reset();
}

// The texture coordinate of corner `index` (0 top-left .. 3 bottom-right) of a plain quad drawn
// from a page's white square: half a texel around its centre, so a rectangle copy of it reads
// one whole white texel and a filtered read stays inside the square.
SDL_FPoint onWhite(const Texture& page, int index)
{
    const Point white = *page.whiteTexel();
    const float halfU = 0.5f / static_cast<float>(std::max(1, page.nativeWidth()));
    const float halfV = 0.5f / static_cast<float>(std::max(1, page.nativeHeight()));
    return {white.x + (index % 2 ? halfU : -halfU), white.y + (index >= 2 ? halfV : -halfV)};
}

// Whether two screen areas may share a pixel: what a quad covers reaches the whole pixels
// around its bounds.
bool overlaps(const Rectangle& a, const Rectangle& b)
{
    return std::floor(a.x) < std::ceil(b.right()) && std::floor(b.x) < std::ceil(a.right()) &&
           std::floor(a.y) < std::ceil(b.bottom()) && std::floor(b.y) < std::ceil(a.bottom());
}

} // namespace

Renderer::Renderer(SDL_Renderer* target) : mTarget(target)
{
    SDL_RendererInfo info{};
    mSoftware = target && SDL_GetRendererInfo(target, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
}

Renderer::~Renderer()
{
    // GPU textures die with the SDL renderer; free them first while it still exists.
    dropCanvas();
    for (const auto& weak : mUploaded)
        if (const auto texture = weak.lock())
            texture->releaseNative();
}

bool Renderer::onScreen(const Rectangle& box) const
{
    if (!mScreen)
        return true;
    return box.right() > 0 && box.bottom() > 0 && box.x < mScreen->width && box.y < mScreen->height;
}

void Renderer::render(DisplayObject& root, const Matrix& toScreen)
{
    prepare(root, toScreen);
    drawPrepared();
}

void Renderer::prepare(DisplayObject& root, const Matrix& toScreen)
{
    mScreen.reset();
    int width = 0;
    int height = 0;
    if (mTarget && SDL_GetRendererOutputSize(mTarget, &width, &height) == 0)
        mScreen = Rectangle{0, 0, static_cast<float>(width), static_cast<float>(height)};
    mBatches.clear();
    mQuadCount = 0;
    mClipStack.clear();
    mBlendStack.assign(1, BlendMode::Normal);
    mCaptures.clear();
    recycleClosed();
    mFrameTextures.clear();
    mLastFrameTexture = nullptr;
    renderObject(root, toScreen, 1.0f);
    flush();
    mAsked.reset();
}

void Renderer::drawPrepared(std::optional<Rectangle> area)
{
    drawPrepared(area ? std::span<const Rectangle>(&*area, 1) : std::span<const Rectangle>());
}

void Renderer::drawPrepared(std::span<const Rectangle> areas)
{
    const bool onCanvas = mKeepCanvas && useCanvas();
    // The parts drawn anew: whole pixels around each change, and one more for smoothing at its
    // edges; parts that come to share a pixel are drawn as one, so no pixel is drawn twice.
    std::vector<Rectangle> parts;
    const bool partial = onCanvas && mCanvasValid && !areas.empty();
    if (partial) {
        for (Rectangle area : areas) {
            const float left = std::floor(area.x) - 1;
            const float top = std::floor(area.y) - 1;
            area = Rectangle{left, top, std::ceil(area.right()) + 1 - left, std::ceil(area.bottom()) + 1 - top};
            if (mScreen)
                area = area.intersection(*mScreen);
            if (area.isEmpty())
                continue;
            // Joined, a part may reach one it did not before.
            const auto sharing = [&parts, &area] {
                return std::find_if(parts.begin(), parts.end(),
                                    [&area](const Rectangle& p) { return overlaps(area, p); });
            };
            for (auto other = sharing(); other != parts.end(); other = sharing()) {
                area = area.united(*other);
                parts.erase(other);
            }
            parts.push_back(area);
        }
        // Changes only off the screen: nothing is drawn.
        if (parts.empty())
            parts.push_back(Rectangle{});
    }
    if (onCanvas) {
        SDL_SetRenderTarget(mTarget, mCanvas);
        SDL_RenderSetClipRect(mTarget, nullptr);
        SDL_SetRenderDrawBlendMode(mTarget, SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(mTarget, 0, 0, 0, 255);
        if (partial) {
            for (const Rectangle& part : parts)
                if (!part.isEmpty()) {
                    const SDL_Rect rect = toPixels(part);
                    SDL_RenderFillRect(mTarget, &rect);
                }
        } else {
            SDL_RenderClear(mTarget);
        }
    }
    drawClosed(parts);
    if (mTarget)
        SDL_RenderSetClipRect(mTarget, nullptr);
    if (onCanvas) {
        SDL_SetRenderTarget(mTarget, nullptr);
        SDL_RenderCopy(mTarget, mCanvas, nullptr, nullptr);
        mCanvasValid = true;
    }
    mDrawnValid = true;
}

void Renderer::setKeepsCanvas(bool keep)
{
    mKeepCanvas = keep;
    if (!keep)
        dropCanvas();
}

bool Renderer::useCanvas()
{
    if (!mTarget || !mScreen || !SDL_RenderTargetSupported(mTarget))
        return false;
    const int width = static_cast<int>(mScreen->width);
    const int height = static_cast<int>(mScreen->height);
    if (mCanvas && (mCanvasWidth != width || mCanvasHeight != height))
        dropCanvas();
    if (!mCanvas) {
        mCanvas = SDL_CreateTexture(mTarget, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, width, height);
        if (!mCanvas)
            return false;
        SDL_SetTextureBlendMode(mCanvas, SDL_BLENDMODE_NONE);
        mCanvasWidth = width;
        mCanvasHeight = height;
        mCanvasValid = false;
    }
    return true;
}

void Renderer::dropCanvas()
{
    if (mCanvas)
        SDL_DestroyTexture(mCanvas);
    mCanvas = nullptr;
    mCanvasValid = false;
}

FrameChange Renderer::changeSinceDrawn(float tolerance) const
{
    if (!mDrawnValid)
        return {};
    std::vector<FrameBatch> now;
    now.reserve(mClosed.size());
    for (std::size_t i = 0; i < mClosed.size() && i < mBatches.size(); ++i) {
        const Pending& pending = mClosed[i];
        const Batch& batch = mBatches[i];
        now.push_back({pending.texture.get(), pending.texture ? pending.texture->root()->pixelsVersion() : 0,
                       batch.blendMode, batch.smoothing, batch.clip, pending.vertices});
    }
    // The pictures drawn last are held while they are compared; one let go since compares as
    // no picture, unlike any picture drawn now.
    std::vector<std::shared_ptr<Texture>> held;
    std::vector<FrameBatch> drawn;
    drawn.reserve(mDrawn.size());
    for (std::size_t i = 0; i < mDrawn.size() && i < mDrawnBatches.size(); ++i) {
        const Drawn& d = mDrawn[i];
        const Batch& batch = mDrawnBatches[i];
        held.push_back(d.texture.lock());
        if (d.textured && !held.back())
            return {};
        drawn.push_back({held.back().get(), d.pixelsVersion, batch.blendMode, batch.smoothing, batch.clip, d.vertices});
    }
    return FrameChange::between(drawn, now, tolerance);
}

void Renderer::renderObject(DisplayObject& object, const Matrix& parentTransform, float parentAlpha)
{
    if (!object.visible() || object.alpha() <= 0 || object.scaleX() == 0 || object.scaleY() == 0)
        return;
    const Matrix transform = object.transformationMatrix().then(parentTransform);
    const float alpha = parentAlpha * object.alpha();
    // An object without a blend mode of its own draws with its parent's, already on top.
    const bool ownBlendMode = object.blendMode() != BlendMode::Auto;
    if (ownBlendMode)
        mBlendStack.push_back(object.blendMode());

    if (const auto& glow = object.filter()) {
        // The object's quads are recorded in screen space; the halo of each textured one (its
        // picture's shape in the glow colour, blurred) is drawn first, the object on top.
        std::vector<CachedQuad> quads;
        beginCapture(quads, Matrix{});
        object.render(*this, transform, alpha);
        endCapture();
        const float unit =
            std::sqrt(std::abs(parentTransform.a * parentTransform.d - parentTransform.b * parentTransform.c));
        for (const CachedQuad& quad : quads)
            if (auto halo = haloOf(quad, *glow, glow->blur * unit))
                submitClipped(std::move(*halo));
        for (CachedQuad& quad : quads)
            submitClipped(std::move(quad));
    } else {
        object.render(*this, transform, alpha);
    }
    if (ownBlendMode)
        mBlendStack.pop_back();
}

void Renderer::addQuad(const std::array<Vertex, 4>& corners, const Matrix& transform, float alpha,
                       const std::shared_ptr<Texture>& texture, TextureSmoothing smoothing)
{
    const Texture::EdgeUv* edges = texture ? &texture->edgeUv() : nullptr;
    const auto place = [&](const Vertex& corner) {
        const Point p = transform.transform({corner.x, corner.y});
        float u = 0;
        float v = 0;
        if (edges) {
            if (onEdge(corner.u) && onEdge(corner.v)) {
                u = corner.u == 0 ? edges->left : edges->right;
                v = corner.v == 0 ? edges->top : edges->bottom;
            } else {
                texture->toRootUv(corner.u, corner.v, u, v);
            }
        }
        return Vertex{p.x, p.y, u, v, corner.color, corner.alpha * alpha};
    };
    const std::array<Vertex, 4> placed{place(corners[0]), place(corners[1]), place(corners[2]), place(corners[3])};
    std::shared_ptr<Texture> picture = texture ? frameHandle(texture->rootHandle(texture)) : nullptr;
    const BlendMode blendMode = mBlendStack.empty() ? BlendMode::Normal : mBlendStack.back();
    const bool clipped = !mClipStack.empty() && mClipStack.back();
    if (!clipped && continuesLastBatch(placed, picture, blendMode, smoothing))
        return;
    submit(CachedQuad{placed, std::move(picture), blendMode, smoothing,
                      mClipStack.empty() ? std::nullopt : mClipStack.back()});
}

/*
 * Most quads of a frame are pictures of the page the last batch draws from, in its blend mode and
 * smoothing, with no clip anywhere: `submit` would find nothing to settle and `place` would add
 * them to that batch as they are. This does the same without making the quad: the picture asked
 * once whether it is one colour (it is not, or `submit` would draw it plain), nothing drawn when
 * off the screen, else the batch's bounds and vertices grown. Anything else goes through `submit`.
 * Not on the software rasteriser, which may cut a quad into pieces.
 */
bool Renderer::continuesLastBatch(const std::array<Vertex, 4>& corners, const std::shared_ptr<Texture>& picture,
                                  BlendMode blendMode, TextureSmoothing smoothing)
{
    if (!picture || !mCaptures.empty() || mSoftware || mBatches.empty())
        return false;
    Batch& batch = mBatches.back();
    Pending& pending = mClosed.back();
    if (batch.clip || pending.texture != picture || batch.blendMode != blendMode || batch.smoothing != smoothing ||
        (blendMode == BlendMode::None && smoothing == TextureSmoothing::None) || oneColour(picture))
        return false;
    const Rectangle box = boundsOf(corners);
    if (!onScreen(box))
        return true;
    pending.bounds = pending.bounds.united(box);
    appendVertices(corners);
    ++batch.quads;
    ++mQuadCount;
    return true;
}

void Renderer::pushClip(const Rectangle& rect, const Matrix& transform)
{
    Rectangle screen = transform.transformBounds(rect);
    if (!mClipStack.empty() && mClipStack.back())
        screen = mClipStack.back()->intersection(screen);
    mClipStack.push_back(screen);
}

void Renderer::popClip()
{
    if (!mClipStack.empty())
        mClipStack.pop_back();
}

void Renderer::beginCapture(std::vector<CachedQuad>& sink, const Matrix& transform)
{
    // A clip of an ancestor (a scrolling window) must not be baked into the recording: the
    // recording is replayed wherever the container moves, inside the clip in force then.
    mCaptures.push_back({&sink, transform.inverted(), std::move(mClipStack)});
    mClipStack.clear();
}

void Renderer::endCapture()
{
    if (mCaptures.empty())
        return;
    mClipStack = std::move(mCaptures.back().outerClips);
    mCaptures.pop_back();
}

void Renderer::replay(const std::vector<CachedQuad>& quads, const Matrix& transform, float alpha)
{
    const auto place = [&](const Vertex& v) {
        const Point p = transform.transform({v.x, v.y});
        return Vertex{p.x, p.y, v.u, v.v, v.color, v.alpha * alpha};
    };
    const bool clipped = !mClipStack.empty() && mClipStack.back();
    for (const CachedQuad& recorded : quads) {
        const auto& v = recorded.vertices;
        const std::array<Vertex, 4> placed{place(v[0]), place(v[1]), place(v[2]), place(v[3])};
        std::shared_ptr<Texture> picture = recorded.texture ? frameHandle(recorded.texture) : nullptr;
        if (!clipped && !recorded.clip && continuesLastBatch(placed, picture, recorded.blendMode, recorded.smoothing))
            continue;
        submitClipped(
            CachedQuad{placed, std::move(picture), recorded.blendMode, recorded.smoothing,
                       recorded.clip ? std::optional(transform.transformBounds(*recorded.clip)) : std::nullopt});
    }
}

void Renderer::keepForTheFrame(const std::shared_ptr<Texture>& root)
{
    mLastFrameTexture = root.get();
    if (std::find(mFrameTextures.begin(), mFrameTextures.end(), root) == mFrameTextures.end()) {
        mFrameTextures.push_back(root);
        // Remembered for a device reset while a handle that owns it is at hand.
        if (mTarget)
            track(root);
    }
}

void Renderer::submitClipped(CachedQuad quad)
{
    if (!mClipStack.empty() && mClipStack.back())
        quad.clip = quad.clip ? mClipStack.back()->intersection(*quad.clip) : *mClipStack.back();
    submit(std::move(quad));
}

void Renderer::submit(CachedQuad quad)
{
    if (!mCaptures.empty()) {
        // Recorded in the capturing object's own space.
        const Matrix& fromScreen = mCaptures.back().fromScreen;
        for (Vertex& v : quad.vertices) {
            const Point p = fromScreen.transform({v.x, v.y});
            v.x = p.x;
            v.y = p.y;
        }
        if (quad.clip)
            quad.clip = fromScreen.transformBounds(*quad.clip);
        mCaptures.back().sink->push_back(std::move(quad));
        return;
    }
    // A picture of one opaque colour copied as it is (neither blended nor smoothed) looks the
    // same blended at full opacity with the default smoothing, and then joins the batch around it.
    if (quad.blendMode == BlendMode::None && quad.smoothing == TextureSmoothing::None && quad.texture &&
        samplesOneOpaqueColour(quad)) {
        quad.blendMode = BlendMode::Normal;
        quad.smoothing = TextureSmoothing::Bilinear;
        for (Vertex& v : quad.vertices)
            v.alpha = 1;
    }
    if (quad.texture && oneColour(quad.texture)) {
        // Still remembered as drawn, so a device reset gets its pixels back (they give the colour).
        auto picture = quad.texture;
        drawPlainIfOneColour(quad, mSoftware);
        if (!quad.texture)
            track(picture);
    }
    // Clips break batches: most quads are settled on their geometry instead (cut to the clip
    // when upright), and what lies outside the clip or the screen is not drawn at all.
    Rectangle box = quadBounds(quad);
    ClipOutcome where = againstClip(quad, box);
    if (where == ClipOutcome::Outside || !onScreen(box))
        return;
    if (where == ClipOutcome::Straddles && (!mSoftware || cutsExactlyInSoftware(quad)) && cutToClip(quad)) {
        where = ClipOutcome::Inside;
        box = quadBounds(quad);
    }
    const bool needsClip = where == ClipOutcome::Straddles;
    if (!needsClip && coversScreen(quad)) {
        mClosed.clear();
        mBatches.clear();
        mVertices.clear();
        mIndices.clear();
    }
    place(quad, box, needsClip);
}

bool Renderer::oneColour(const std::shared_ptr<Texture>& picture)
{
    // Pixels change only between frames; consecutive quads mostly share their picture (held
    // meanwhile, so no other picture can take its place).
    if (picture != mAsked) {
        mAsked = picture;
        mAskedOneColour = picture->singleColour().has_value();
    }
    return mAskedOneColour;
}

bool Renderer::join(std::size_t index, CachedQuad& quad, const Rectangle& box, bool needsClip)
{
    Batch& batch = mBatches[index];
    Pending& pending = mClosed[index];
    if (batch.blendMode != quad.blendMode)
        return false;
    // A plain quad joins a batch of a page with a white square, drawn from it; a plain batch
    // takes on the picture of a quad of such a page, its quads then drawn from the square.
    enum class How { AsIs, OnWhite, TakesPicture } how = How::AsIs;
    if (pending.texture == quad.texture) {
        if (quad.texture && batch.smoothing != quad.smoothing)
            return false;
    } else if (!quad.texture && pending.texture && pending.texture->whiteTexel()) {
        how = How::OnWhite;
    } else if (!pending.texture && quad.texture && quad.texture->whiteTexel()) {
        how = How::TakesPicture;
    } else {
        return false;
    }
    // A clip only has to cut what crosses it: a quad that needs none joins a batch whose clip
    // leaves it whole (or whose clip nothing needs, which is then dropped), and a batch whose
    // quads all lie inside a quad's clip takes that clip on.
    std::optional<Rectangle> clip = batch.clip;
    bool batchNeedsClip = pending.needsClip;
    if (!needsClip) {
        if (clip && !holds(*clip, box)) {
            if (batchNeedsClip)
                return false;
            clip.reset();
        }
    } else if (sameClip(clip, quad.clip) || ((!clip || !batchNeedsClip) && holds(*quad.clip, pending.bounds))) {
        clip = quad.clip;
        batchNeedsClip = true;
    } else {
        return false;
    }
    batch.clip = std::move(clip);
    pending.needsClip = batchNeedsClip;
    pending.bounds = pending.bounds.united(box);
    if (how == How::OnWhite) {
        for (int i = 0; i < 4; ++i) {
            const SDL_FPoint uv = display::onWhite(*pending.texture, i);
            quad.vertices[static_cast<std::size_t>(i)].u = uv.x;
            quad.vertices[static_cast<std::size_t>(i)].v = uv.y;
        }
        quad.texture = pending.texture;
        quad.smoothing = batch.smoothing;
    } else if (how == How::TakesPicture) {
        auto& vertices = index + 1 == mBatches.size() ? mVertices : pending.vertices;
        for (std::size_t i = 0; i < vertices.size(); ++i)
            vertices[i].tex_coord = display::onWhite(*quad.texture, static_cast<int>(i % 4));
        pending.texture = quad.texture;
        batch.texture = quad.texture.get();
        batch.smoothing = quad.smoothing;
    }
    return true;
}

void Renderer::place(CachedQuad& quad, const Rectangle& box, bool needsClip)
{
    // The last batch, else an earlier one when the quad overlaps nothing drawn after it: only
    // quads that share no pixel change their order, so the picture stays the same. The look
    // back is bounded to keep the cost of a quad small.
    constexpr std::size_t LOOK_BACK = 8;
    std::optional<std::size_t> into;
    // Most quads are pictures that join the last batch as they are, with no clip involved.
    if (!mBatches.empty() && quad.texture && !needsClip && !mBatches.back().clip &&
        mClosed.back().texture == quad.texture && mBatches.back().blendMode == quad.blendMode &&
        mBatches.back().smoothing == quad.smoothing) {
        mClosed.back().bounds = mClosed.back().bounds.united(box);
        into = mBatches.size() - 1;
    } else if (!mBatches.empty()) {
        const std::size_t last = mBatches.size() - 1;
        if (join(last, quad, box, needsClip))
            into = last;
        for (std::size_t later = last; !into && later > 0 && last - later < LOOK_BACK; --later) {
            if (overlaps(box, mClosed[later].bounds))
                break;
            if (join(later - 1, quad, box, needsClip))
                into = later - 1;
        }
    }
    if (!into) {
        flush();
        Batch batch;
        batch.texture = quad.texture.get();
        batch.blendMode = quad.blendMode;
        batch.smoothing = quad.smoothing;
        // A clip that its quad does not need is not set at all.
        if (needsClip)
            batch.clip = quad.clip;
        mBatches.push_back(batch);
        Pending pending;
        pending.texture = quad.texture;
        pending.bounds = box;
        pending.needsClip = needsClip;
        mClosed.push_back(std::move(pending));
        into = mBatches.size() - 1;
    }
    // On the software rasteriser a plain batch is drawn from a white texture of its own (below).
    if (mSoftware && !quad.texture)
        for (int i = 0; i < 4; ++i) {
            const SDL_FPoint uv = display::onWhite(plainWhite(), i);
            quad.vertices[static_cast<std::size_t>(i)].u = uv.x;
            quad.vertices[static_cast<std::size_t>(i)].v = uv.y;
        }
    // The last batch collects in mVertices; an earlier one lends its vertices there meanwhile.
    const bool earlier = *into + 1 != mBatches.size();
    if (earlier) {
        std::swap(mVertices, mClosed[*into].vertices);
        std::swap(mIndices, mClosed[*into].indices);
    }
    const int pieces = mSoftware ? softwarePieces(quad) : 1;
    if (pieces == 1) {
        appendVertices(quad.vertices);
    } else {
        const auto& c = quad.vertices;
        const auto at = [&c](float s, float t) { return lerp(lerp(c[0], c[1], s), lerp(c[2], c[3], s), t); };
        const float step = 1.0f / static_cast<float>(pieces);
        for (int row = 0; row < pieces; ++row)
            for (int column = 0; column < pieces; ++column) {
                const float s0 = static_cast<float>(column) * step;
                const float t0 = static_cast<float>(row) * step;
                const float s1 = column + 1 == pieces ? 1.0f : s0 + step;
                const float t1 = row + 1 == pieces ? 1.0f : t0 + step;
                appendVertices({at(s0, t0), at(s1, t0), at(s0, t1), at(s1, t1)});
            }
    }
    if (earlier) {
        std::swap(mVertices, mClosed[*into].vertices);
        std::swap(mIndices, mClosed[*into].indices);
    }
    ++mBatches[*into].quads;
    ++mQuadCount;
}

void Renderer::appendVertices(const std::array<Vertex, 4>& corners)
{
    // A batch's vectors go with it when it closes: the next one starts as large as the largest
    // batch so far, so a frame never grows them a few vertices at a time.
    if (mVertices.capacity() == 0) {
        if (!mSpareVertices.empty()) {
            mVertices = std::move(mSpareVertices.back());
            mSpareVertices.pop_back();
        }
        if (!mSpareIndices.empty()) {
            mIndices = std::move(mSpareIndices.back());
            mSpareIndices.pop_back();
        }
        mVertices.clear();
        mIndices.clear();
        mVertices.reserve(mLargestBatch);
        mIndices.reserve(mLargestBatch / 4 * 6);
    }
    const int base = static_cast<int>(mVertices.size());
    for (const Vertex& v : corners)
        mVertices.push_back({{v.x, v.y},
                             {byteOf(v.color, 16), byteOf(v.color, 8), byteOf(v.color, 0), alphaByte(v.alpha)},
                             {v.u, v.v}});
    // Corners 0 1 2 3 are top-left, top-right, bottom-left, bottom-right.
    for (int index : {0, 1, 2, 1, 3, 2})
        mIndices.push_back(base + index);
    mLargestBatch = std::max(mLargestBatch, mVertices.size());
}

int Renderer::softwarePieces(const CachedQuad& quad) const
{
    // SDL's software rasteriser multiplies a triangle's doubled area (in quarter pixels) by
    // texel coordinates in 32-bit integers: a large picture from a large texture overflows and
    // reads outside the texture. Such quads are drawn as a grid of smaller ones, kept well under
    // that product; colour interpolation is bounded the same way for untextured quads.
    const auto& v = quad.vertices;
    const float doubledArea =
        std::max(std::abs((v[1].x - v[0].x) * (v[2].y - v[0].y) - (v[2].x - v[0].x) * (v[1].y - v[0].y)),
                 std::abs((v[1].x - v[3].x) * (v[2].y - v[3].y) - (v[2].x - v[3].x) * (v[1].y - v[3].y)));
    // A plain quad is cut as if drawn from the largest page: its batch may take on a page later.
    const int texels =
        quad.texture ? std::max({quad.texture->nativeWidth(), quad.texture->nativeHeight(), 256}) : LARGEST_PAGE;
    constexpr float SAFE_PRODUCT = 1 << 28;
    const float ratio = doubledArea * static_cast<float>(texels) / SAFE_PRODUCT;
    return ratio <= 1.0f ? 1 : static_cast<int>(std::ceil(std::sqrt(ratio)));
}

bool Renderer::coversScreen(const CachedQuad& quad) const
{
    if (!mScreen || quad.texture || (quad.blendMode != BlendMode::Normal && quad.blendMode != BlendMode::None))
        return false;
    const auto& v = quad.vertices;
    for (const Vertex& corner : v)
        if (corner.alpha < 1)
            return false;
    const Rectangle box = quadBounds(quad);
    return upright(quad) && box.x <= 0 && box.y <= 0 && box.right() >= mScreen->width &&
           box.bottom() >= mScreen->height &&
           (!quad.clip || (quad.clip->x <= 0 && quad.clip->y <= 0 && quad.clip->right() >= mScreen->width &&
                           quad.clip->bottom() >= mScreen->height));
}

void Renderer::flush()
{
    if (mClosed.empty() || mVertices.empty())
        return;
    mClosed.back().vertices = std::move(mVertices);
    mClosed.back().indices = std::move(mIndices);
    mVertices.clear();
    mIndices.clear();
}

void Renderer::drawClosed(std::span<const Rectangle> parts)
{
    for (std::size_t i = 0; i < mClosed.size() && i < mBatches.size(); ++i) {
        Pending& closed = mClosed[i];
        const Batch& batch = mBatches[i];
        if (traceBatches())
            runtime::Trace::line("Display: batch of " + std::to_string(batch.quads) + " quads, " +
                                 (closed.texture ? "picture \"" + closed.texture->name() + "\"" : "no picture") +
                                 (batch.clip ? ", clipped" : ""));
        // Only what lies in the parts drawn anew is drawn (none: the whole screen).
        for (std::size_t part = 0; part < std::max<std::size_t>(parts.size(), 1); ++part)
            drawBatch(i, parts.empty() ? std::nullopt : std::optional<Rectangle>(parts[part]));
    }
    // What was drawn stays until the next frame, to tell whether that one looks the same; the
    // pictures are not held beyond this one.
    for (Drawn& drawn : mDrawn)
        spare(mSpareVertices, drawn.vertices);
    mDrawn.clear();
    for (Pending& closed : mClosed) {
        const std::uint64_t version = closed.texture ? closed.texture->root()->pixelsVersion() : 0;
        // A quad's handle of its picture may own nothing (the frame's list does): the picture's
        // own is remembered.
        std::weak_ptr<Texture> picture = closed.texture ? closed.texture->weak_from_this() : std::weak_ptr<Texture>();
        mDrawn.push_back({std::move(picture), closed.texture != nullptr, version, std::move(closed.vertices)});
    }
    mDrawnBatches = mBatches;
    recycleClosed();
}

void Renderer::recycleClosed()
{
    for (Pending& closed : mClosed) {
        spare(mSpareVertices, closed.vertices);
        spare(mSpareIndices, closed.indices);
    }
    mClosed.clear();
}

void Renderer::drawBatch(std::size_t index, const std::optional<Rectangle>& part)
{
    Pending& closed = mClosed[index];
    const Batch& batch = mBatches[index];
    std::optional<Rectangle> clip = batch.clip;
    if (part) {
        if (!overlaps(closed.bounds, *part))
            return;
        clip = clip ? clip->intersection(*part) : *part;
    }
    if (!mTarget || (clip && clip->isEmpty()))
        return;
    if (clip) {
        const SDL_Rect rect = toPixels(*clip);
        SDL_RenderSetClipRect(mTarget, &rect);
    } else {
        SDL_RenderSetClipRect(mTarget, nullptr);
    }
    SDL_Texture* native = nullptr;
    // The software rasteriser blends a fill and a copy with different roundings: there plain
    // batches are copied from white too, so a plain quad looks the same whichever batch it
    // joins, a page's or a plain one.
    const std::shared_ptr<Texture>& picture = closed.texture || !mSoftware ? closed.texture : mPlainWhite;
    if (picture) {
        native = picture->nativeTexture(mTarget);
        track(picture);
        if (native) {
            SDL_SetTextureBlendMode(native, toSdl(batch.blendMode));
            SDL_SetTextureScaleMode(native, batch.smoothing == TextureSmoothing::Bilinear ? SDL_ScaleModeLinear
                                                                                          : SDL_ScaleModeNearest);
        }
    } else {
        SDL_SetRenderDrawBlendMode(mTarget, toSdl(batch.blendMode));
    }
    if (native || !picture)
        SDL_RenderGeometry(mTarget, native, closed.vertices.data(), static_cast<int>(closed.vertices.size()),
                           closed.indices.data(), static_cast<int>(closed.indices.size()));
}

const Texture& Renderer::plainWhite()
{
    if (!mPlainWhite) {
        constexpr int SIDE = 8;
        const auto white = [] { return PixelImage(SIDE, SIDE, std::vector<std::uint8_t>(SIDE * SIDE * 4, 255)); };
        mPlainWhite = Texture::fromPixels(white());
        mPlainWhite->setWhiteTexel({0.5f, 0.5f});
        mPlainWhite->setRestoreHook([white](Texture& texture) { texture.upload(white()); });
    }
    return *mPlainWhite;
}

void Renderer::track(const std::shared_ptr<Texture>& texture)
{
    if (texture->markTracked())
        mUploaded.push_back(texture);
}

void Renderer::handleDeviceReset()
{
    // The canvas's pixels are gone with the device: the next frame is drawn whole.
    dropCanvas();
    std::erase_if(mUploaded, [](const std::weak_ptr<Texture>& weak) { return weak.expired(); });
    for (const auto& weak : mUploaded)
        if (const auto texture = weak.lock())
            texture->restoreAfterReset();
}

} // namespace display
