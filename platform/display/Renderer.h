#pragma once

#include "platform/display/BlendMode.h"
#include "platform/display/CachedQuad.h"
#include "platform/display/FrameChange.h"
#include "platform/display/Matrix.h"
#include "platform/display/Rectangle.h"
#include "platform/display/TextureSmoothing.h"
#include "platform/display/Vertex.h"

#include <SDL.h>

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <vector>

namespace display {

class DisplayObject;
class Texture;

/// Walks the display tree once a frame and draws it. Consecutive quads that share a texture,
/// blend mode, smoothing and clip go into one `SDL_RenderGeometry` call. Without an
/// `SDL_Renderer` (the null renderer of tests and benchmarks) it batches the same way and only
/// counts what it would draw.
class Renderer {
public:
    /// One draw call of the last frame.
    struct Batch {
        const Texture* texture = nullptr;
        BlendMode blendMode = BlendMode::Normal;
        TextureSmoothing smoothing = TextureSmoothing::Bilinear;
        std::optional<Rectangle> clip;
        int quads = 0;
    };

    /// A renderer drawing to `target`, or a null renderer when it is null.
    explicit Renderer(SDL_Renderer* target = nullptr);
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    /// Draws `root` and everything in it; `toScreen` maps the root's parent space (the stage)
    /// to screen pixels.
    void render(DisplayObject& root, const Matrix& toScreen = {});
    /// Walks `root` and batches what it would draw without drawing it: `drawPrepared` draws it
    /// (`render` does both).
    void prepare(DisplayObject& root, const Matrix& toScreen = {});
    /// Draws the frame `prepare` batched. With a canvas kept (`setKeepsCanvas`) and `area`
    /// given, only that part of the screen is drawn anew and the rest is the last frame's.
    void drawPrepared(std::optional<Rectangle> area = {});
    /// The same, drawn anew only inside each of `areas` (none: the whole screen).
    void drawPrepared(std::span<const Rectangle> areas);
    /// How the prepared frame differs from the frame drawn last (see `FrameChange::between`);
    /// `Whole` before the first frame.
    FrameChange changeSinceDrawn(float tolerance) const;
    /// Whether frames are drawn on a canvas of the screen's size that keeps them, so that a frame
    /// that changes a small area is drawn there only (then copied to the screen whole). For a
    /// window whose frames are presented; off by default.
    void setKeepsCanvas(bool keep);
    /// The draw calls of the last `render`.
    const std::vector<Batch>& batches() const { return mBatches; }
    /// Number of draw calls of the last `render`.
    int drawCalls() const { return static_cast<int>(mBatches.size()); }
    /// The corners (four a quad: top-left, top-right, bottom-left, bottom-right) of draw call `index` of the last
    /// `render`.
    const std::vector<SDL_Vertex>& batchVertices(std::size_t index) const { return mDrawn.at(index).vertices; }
    /// Number of quads of the last `render`.
    int quadCount() const { return mQuadCount; }
    /// The SDL renderer drawn to, or null.
    SDL_Renderer* target() const { return mTarget; }
    /// After SDL's render-device (or targets) reset: drops every GPU texture and gets the
    /// pixels back (encoded bytes decoded again, restore hooks run).
    void handleDeviceReset();

    // --- For display objects that draw themselves ----------------------------------------

    /// Draws a child: skips it when hidden or fully transparent, applies its blend mode and
    /// glow, then calls its `render`.
    void renderObject(DisplayObject& object, const Matrix& parentTransform, float parentAlpha);
    /// Adds a quad whose corners are in the space that `transform` maps to the screen; the
    /// corners' texture coordinates are those of `texture` (null: untextured).
    void addQuad(const std::array<Vertex, 4>& corners, const Matrix& transform, float alpha,
                 const std::shared_ptr<Texture>& texture, TextureSmoothing smoothing);
    /// Starts clipping to a rectangle given in the space `transform` maps to the screen;
    /// intersects with the clip already in force.
    void pushClip(const Rectangle& rect, const Matrix& transform);
    /// Ends the innermost clip.
    void popClip();
    /// Starts recording quads into `sink` in the space of `transform`'s inverse instead of
    /// drawing them (for flattening). The clips in force are set aside meanwhile: a recording
    /// keeps only the clips of what it records, so it stays whole wherever it is replayed.
    void beginCapture(std::vector<CachedQuad>& sink, const Matrix& transform);
    /// Ends recording and puts the clips set aside back in force.
    void endCapture();
    /// Draws recorded quads through `transform` at `alpha`, inside the clip in force.
    void replay(const std::vector<CachedQuad>& quads, const Matrix& transform, float alpha);

private:
    /// Submits a quad in screen space inside the clip in force.
    void submitClipped(CachedQuad quad);
    void submit(CachedQuad quad);
    /// Adds a quad in screen space, with no clip in force, to the last batch when it simply
    /// continues it, as `submit` would; false (nothing done) when it needs `submit`.
    bool continuesLastBatch(const std::array<Vertex, 4>& corners, const std::shared_ptr<Texture>& picture,
                            BlendMode blendMode, TextureSmoothing smoothing);
    /// Whether any of a quad's bounds lies on the screen (always without a target).
    bool onScreen(const Rectangle& box) const;
    void appendVertices(const std::array<Vertex, 4>& corners);
    /// How many pieces a side the software rasteriser needs a quad cut into (1: drawn whole).
    int softwarePieces(const CachedQuad& quad) const;
    /// Adds a quad, already settled against its clip, to the batch it can join or a new one;
    /// `needsClip`: it crosses its clip, which must cut it.
    void place(CachedQuad& quad, const Rectangle& box, bool needsClip);
    /// Whether the pixels of a root are all one colour (asked of it once a frame at most).
    bool oneColour(const std::shared_ptr<Texture>& picture);
    /// Whether a quad can join batch `index`, and then makes it the batch's (the batch's clip,
    /// picture and bounds settled, the quad drawn from its white square when it is plain).
    bool join(std::size_t index, CachedQuad& quad, const Rectangle& box, bool needsClip);
    /// Closes the batch being collected; it is drawn with the others at the end of the frame.
    void flush();
    /// Drops the closed batches, keeping their buffers for the batches of the next frames.
    void recycleClosed();
    /// Keeps an emptied batch buffer for a later batch, up to a few of each kind.
    template <typename T>
    static void spare(std::vector<std::vector<T>>& spares, std::vector<T>& buffer)
    {
        constexpr std::size_t KEPT = 8;
        if (buffer.capacity() > 0 && spares.size() < KEPT)
            spares.push_back(std::move(buffer));
    }
    /// Draws the closed batches, inside each of `parts` only (none: the whole screen).
    void drawClosed(std::span<const Rectangle> parts);
    /// Draws batch `index`, inside `part` of the screen when given.
    void drawBatch(std::size_t index, const std::optional<Rectangle>& part);
    /// Makes the canvas ready for the screen's size; false when the target has no canvases.
    bool useCanvas();
    void dropCanvas();
    /// Whether a quad hides the whole screen: axis-aligned over all of it, untextured, opaque.
    bool coversScreen(const CachedQuad& quad) const;
    void track(const std::shared_ptr<Texture>& texture);
    /// The handle a quad of this frame holds of the root texture `root`: one that counts no
    /// references (the frame's list owns the texture until the next frame), unless the quad is
    /// being recorded, which keeps it beyond the frame.
    std::shared_ptr<Texture> frameHandle(const std::shared_ptr<Texture>& root)
    {
        if (!mCaptures.empty())
            return root;
        if (root.get() != mLastFrameTexture)
            keepForTheFrame(root);
        return std::shared_ptr<Texture>(std::shared_ptr<Texture>(), root.get());
    }
    /// The white picture plain batches are drawn from on the software rasteriser (made once).
    const Texture& plainWhite();
    /// Adds a root texture to the frame's list.
    void keepForTheFrame(const std::shared_ptr<Texture>& root);

    SDL_Renderer* mTarget;
    bool mSoftware = false;
    std::shared_ptr<Texture> mPlainWhite;
    std::vector<Batch> mBatches;
    int mQuadCount = 0;

    // What each batch of the frame draws, in the order of `mBatches`; they are drawn at the end
    // of the frame, so a quad that hides the whole screen drops those before it, which would
    // never be seen, and a quad may still join an earlier batch when it overlaps nothing drawn
    // after that batch. The last batch collects its vertices in `mVertices` and `mIndices`.
    struct Pending {
        std::shared_ptr<Texture> texture;
        std::vector<SDL_Vertex> vertices;
        std::vector<int> indices;
        // Where the batch's quads lie on the screen.
        Rectangle bounds;
        // Whether a quad of the batch crosses the batch's clip.
        bool needsClip = false;
    };
    std::vector<Pending> mClosed;
    // The root last asked `oneColour` this frame, and its answer.
    std::shared_ptr<Texture> mAsked;
    bool mAskedOneColour = false;
    std::vector<SDL_Vertex> mVertices;
    std::vector<int> mIndices;
    // Vertices of the largest batch so far: what a new batch reserves.
    std::size_t mLargestBatch = 0;
    // Buffers of batches drawn before, cleared and reused by new batches: a frame then draws
    // without allocating.
    std::vector<std::vector<SDL_Vertex>> mSpareVertices;
    std::vector<std::vector<int>> mSpareIndices;
    // The batches last drawn, to tell whether the next frame would look the same: their
    // pictures (not held: a picture let go since is a change) with their pixel versions then.
    struct Drawn {
        std::weak_ptr<Texture> texture;
        bool textured = false;
        std::uint64_t pixelsVersion = 0;
        std::vector<SDL_Vertex> vertices;
    };
    std::vector<Drawn> mDrawn;
    std::vector<Batch> mDrawnBatches;
    // Whether a frame was drawn (what `mDrawn` holds is on the screen).
    bool mDrawnValid = false;
    // The kept frame, when frames are drawn on a canvas; valid once a whole frame is on it.
    bool mKeepCanvas = false;
    SDL_Texture* mCanvas = nullptr;
    int mCanvasWidth = 0;
    int mCanvasHeight = 0;
    bool mCanvasValid = false;

    std::vector<std::optional<Rectangle>> mClipStack;
    std::vector<BlendMode> mBlendStack;
    // The target's pixels, when there is a target.
    std::optional<Rectangle> mScreen;

    struct Capture {
        std::vector<CachedQuad>* sink;
        Matrix fromScreen;
        // The clips in force when the recording began.
        std::vector<std::optional<Rectangle>> outerClips;
    };
    std::vector<Capture> mCaptures;
    // The root textures the quads of this frame draw from, owned here until the next frame
    // begins (after the last batch of this one is drawn), and the last one looked up. Counting
    // references for each quad on its way to a batch would cost more than the rest of the quad.
    std::vector<std::shared_ptr<Texture>> mFrameTextures;
    const Texture* mLastFrameTexture = nullptr;
    // Root textures uploaded to the GPU, to get back after a device reset.
    std::vector<std::weak_ptr<Texture>> mUploaded;
};

} // namespace display
