#pragma once

#include "platform/display/BlendMode.h"
#include "platform/display/CachedQuad.h"
#include "platform/display/Matrix.h"
#include "platform/display/Rectangle.h"
#include "platform/display/TextureSmoothing.h"
#include "platform/display/Vertex.h"

#include <SDL.h>

#include <array>
#include <memory>
#include <optional>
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
    /// The draw calls of the last `render`.
    const std::vector<Batch>& batches() const { return mBatches; }
    /// Number of draw calls of the last `render`.
    int drawCalls() const { return static_cast<int>(mBatches.size()); }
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
    /// Whether any of a quad's bounds lies on the screen (always without a target).
    bool onScreen(const Rectangle& box) const;
    void appendVertices(const std::array<Vertex, 4>& corners);
    /// How many pieces a side the software rasteriser needs a quad cut into (1: drawn whole).
    int softwarePieces(const CachedQuad& quad) const;
    /// Closes the batch being collected; it is drawn with the others at the end of the frame.
    void flush();
    /// Draws the closed batches.
    void drawClosed();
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
    /// Adds a root texture to the frame's list.
    void keepForTheFrame(const std::shared_ptr<Texture>& root);

    SDL_Renderer* mTarget;
    bool mSoftware = false;
    std::vector<Batch> mBatches;
    int mQuadCount = 0;

    // The batch being collected.
    std::vector<SDL_Vertex> mVertices;
    std::vector<int> mIndices;
    // Vertices of the largest batch so far: what a new batch reserves.
    std::size_t mLargestBatch = 0;
    std::shared_ptr<Texture> mBatchTexture;
    // The closed batches of the frame, drawn at its end: a quad that hides the whole screen
    // drops those before it, which would never be seen.
    struct Closed {
        std::shared_ptr<Texture> texture;
        std::vector<SDL_Vertex> vertices;
        std::vector<int> indices;
    };
    std::vector<Closed> mClosed;
    // Where the batch's quads lie on the screen.
    Rectangle mBatchBounds;
    // Whether a quad of the batch crosses the batch's clip.
    bool mBatchNeedsClip = false;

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
