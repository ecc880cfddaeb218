#include "Scenes/CustomImage.h"

#include "UI/widgets/Rounding.h"

#include "platform/display/ChangeMark.h"

#include <cmath>

namespace {

// A resting soft body keeps trembling by fractions of a pixel; a redraw is worth it once a corner
// has moved this far (in the image's own units) from where it was when last marked.
constexpr float VISIBLE_MOVE = 0.5f;

} // namespace

CustomImage::CustomImage(display::TexturePtr texture) : display::Image(std::move(texture)) {}

void CustomImage::setDefaultVertices()
{
    for (int i = 0; i < 4; ++i)
        mDefaultVerticies[static_cast<std::size_t>(i)] = vertexPosition(i);
    mHasDefaults = true;
}

void CustomImage::setReferenceBodies(const std::string& /*id*/, b2Body* bodyRef, const std::vector<b2Body*>& bodyVecRef,
                                     float conversion, float /*scale*/, float radius, float bodyWidth)
{
    mMainBody = bodyRef;
    mBodyVecRef = bodyVecRef;
    mScale = conversion;
    mR = radius;
    mVectorOffset = bodyWidth / conversion / 2;
    mUseDefaults = false;
    mStandKnown = false;
}

void CustomImage::setUseDefaults(bool value)
{
    mUseDefaults = value;
    if (value) {
        // The bodies may be queued for removal already: never read them again.
        mMainBody = nullptr;
        mBodyVecRef.clear();
        mStandKnown = false;
        updateVertices();
    }
}

/*
 * Corners from the soft body. P is the main body's centre moved by half the linked width, so that
 * (P - corner body) × pixels-per-metre lands in the image's own space, whose origin is its top-left
 * corner. Each image corner comes from the diagonally opposite corner body (they never rotate) and
 * is pushed outwards by the corner radius: at rest the four corners form a square of the linked
 * body's side W' centred on (W/2, W/2); moving a corner body by v moves the opposite corner by -v.
 */
void CustomImage::updateVertices()
{
    if (mParentRef) {
        // A copy of the parent's corners: the parent marks the moves worth drawing.
        auto& corners = unmarkedVertices();
        for (int i = 0; i < 4; ++i) {
            const display::Point p = mParentRef->vertexPosition(i);
            corners[static_cast<std::size_t>(i)].x = p.x;
            corners[static_cast<std::size_t>(i)].y = p.y;
        }
        return;
    }
    if (mUseDefaults || !mMainBody || mBodyVecRef.size() < 4) {
        if (mHasDefaults)
            for (int i = 0; i < 4; ++i)
                setVertexPosition(i, mDefaultVerticies[static_cast<std::size_t>(i)]);
        return;
    }
    // image corner -> corner body, and the direction of its outward shift
    static constexpr int SOURCE[4] = {0, 1, 3, 2};
    static constexpr float SHIFT_X[4] = {-1, 1, -1, 1};
    static constexpr float SHIFT_Y[4] = {-1, -1, 1, 1};
    // The tile steps once a frame and is drawn once: the second call of a frame finds the bodies
    // where the first left them and the corners as it set them, and has nothing to do.
    std::array<b2Vec2, 5> stand{mMainBody->GetWorldCenter()};
    for (std::size_t i = 0; i < 4; ++i)
        stand[i + 1] = mBodyVecRef[static_cast<std::size_t>(SOURCE[i])]->GetPosition();
    auto& corners = unmarkedVertices();
    if (mStandKnown && stand == mStand) {
        bool same = true;
        for (std::size_t i = 0; i < 4; ++i)
            same = same && corners[i].x == mStandCorners[i].x && corners[i].y == mStandCorners[i].y;
        if (same)
            return;
    }
    const b2Vec2 p(stand[0].x + mVectorOffset, stand[0].y + mVectorOffset);
    bool visible = false;
    for (std::size_t i = 0; i < 4; ++i) {
        const b2Vec2 body = stand[i + 1];
        const double x = (p.x - body.x) * mScale + SHIFT_X[i] * mR;
        const double y = (p.y - body.y) * mScale + SHIFT_Y[i] * mR;
        corners[i].x = static_cast<float>(Rounding::toPrecision(x, 2));
        corners[i].y = static_cast<float>(Rounding::toPrecision(y, 2));
        visible = visible || std::abs(corners[i].x - mMarkedCorners[i].x) >= VISIBLE_MOVE ||
                  std::abs(corners[i].y - mMarkedCorners[i].y) >= VISIBLE_MOVE;
    }
    for (std::size_t i = 0; i < 4; ++i)
        mStandCorners[i] = {corners[i].x, corners[i].y};
    mStand = stand;
    mStandKnown = true;
    if (visible) {
        for (std::size_t i = 0; i < 4; ++i)
            mMarkedCorners[i] = {corners[i].x, corners[i].y};
        display::ChangeMark::raise();
    }
}

void CustomImage::dispose()
{
    mMainBody = nullptr;
    mBodyVecRef.clear();
    mStandKnown = false;
    mParentRef.reset();
    mHasDefaults = false;
    display::Image::dispose();
}

void CustomImage::render(display::Renderer& renderer, const display::Matrix& transform, float alpha)
{
    updateVertices();
    display::Image::render(renderer, transform, alpha);
}
