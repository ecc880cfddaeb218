#pragma once

#include "platform/display/Image.h"

#include <box2d/b2_body.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

/// A textured quad whose four corners follow a soft body: each frame, before it is drawn, every
/// corner is set from the diagonally opposite corner body of the linked tile, so the picture
/// squashes as the springs give. Unlinked it shows its saved default corners; an overlay with a
/// `parentRef` copies the corners of its parent. Corners are numbered as the quad's: 0 top-left,
/// 1 top-right, 2 bottom-left, 3 bottom-right.
class CustomImage : public display::Image {
public:
    /// An image of this texture showing its own corners.
    explicit CustomImage(display::TexturePtr texture);

    /// Saves the current four corners as the defaults.
    void setDefaultVertices();
    /// Links the picture to a soft body: the main body, its corner bodies (bottom-right,
    /// bottom-left, top-left, top-right), `conversion` pixels per metre, the corner radius in
    /// pixels and the linked body's width in pixels; turns the defaults off. `id` and `scale`
    /// play no part in the drawing.
    void setReferenceBodies(const std::string& id, b2Body* bodyRef, const std::vector<b2Body*>& bodyVecRef,
                            float conversion, float scale, float radius, float bodyWidth);
    /// The picture whose corners this one copies (null: none).
    void setParentRef(std::shared_ptr<CustomImage> parent) { mParentRef = std::move(parent); }
    /// Whether the saved defaults are shown instead of the bodies.
    void setUseDefaults(bool value);
    bool useDefaults() const { return mUseDefaults; }

    /// Sets the corners for this frame from the parent, the defaults or the bodies (drawing calls
    /// it; tests call it to read the corners without drawing).
    void updateVertices();

    /// Drops the links and the defaults, then the texture.
    void dispose() override;
    void render(display::Renderer& renderer, const display::Matrix& transform, float alpha) override;

private:
    b2Body* mMainBody = nullptr;
    std::vector<b2Body*> mBodyVecRef;
    float mScale = 1;
    float mR = 0;
    std::shared_ptr<CustomImage> mParentRef;
    std::array<display::Point, 4> mDefaultVerticies{};
    bool mHasDefaults = false;
    float mVectorOffset = 0;
    bool mUseDefaults = true;
    // The corners when a move of them last raised the display's change mark.
    std::array<display::Point, 4> mMarkedCorners{};
    // Where the main body's centre and the corner bodies (in image corner order) stood when the
    // corners were last worked out from them, and the corners that gave.
    std::array<b2Vec2, 5> mStand{};
    std::array<display::Point, 4> mStandCorners{};
    bool mStandKnown = false;
};

/// Shared handle of a corner-following picture.
using CustomImagePtr = std::shared_ptr<CustomImage>;
