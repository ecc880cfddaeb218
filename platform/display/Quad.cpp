/*
 * Keeps four corners in the quad's own space, from which bounds, hit testing and drawing are all
 * worked out. Setters write through ChangeMark::assign, while render() passes the corners
 * untransformed and leaves placing them to the renderer.
 */
#include "platform/display/Quad.h"

#include "platform/display/Renderer.h"

#include <algorithm>

namespace display {

Quad::Quad(float width, float height, std::uint32_t color)
{
    mVertices[0] = {0, 0, 0, 0, color, 1};
    mVertices[1] = {width, 0, 1, 0, color, 1};
    mVertices[2] = {0, height, 0, 1, color, 1};
    mVertices[3] = {width, height, 1, 1, color, 1};
}

void Quad::setColor(std::uint32_t color)
{
    for (Vertex& vertex : mVertices)
        ChangeMark::assign(vertex.color, color);
}

void Quad::setVertexPosition(int index, Point position)
{
    // An index outside 0..3 throws std::out_of_range before anything is changed.
    Vertex& vertex = mVertices.at(index);
    ChangeMark::assign(vertex.x, position.x);
    ChangeMark::assign(vertex.y, position.y);
}

Rectangle Quad::getBounds(const DisplayObject* targetSpace) const
{
    const Matrix toTarget = getTransformationMatrix(targetSpace);
    // Starting from a real corner, not from 0, keeps the target's origin out of the bounds. All
    // corners are measured because a rotation can make any of them the extreme: a 10 × 10 quad
    // turned 45 degrees about its origin spans about 14.1 each way.
    Point p = toTarget.transform({mVertices[0].x, mVertices[0].y});
    float minX = p.x, maxX = p.x, minY = p.y, maxY = p.y;
    for (const Vertex& vertex : mVertices) {
        p = toTarget.transform({vertex.x, vertex.y});
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y);
        maxY = std::max(maxY, p.y);
    }
    return {minX, minY, maxX - minX, maxY - minY};
}

DisplayObject* Quad::hitTest(Point local)
{
    if (!visible() || !touchable())
        return nullptr;
    // Inside the quad's own shape (two triangles), which may be squashed by moved corners.
    auto inTriangle = [local](const Vertex& a, const Vertex& b, const Vertex& c) {
        // Each value's sign tells which side of an edge the point is on. Mixed signs mean outside,
        // and either winding works, so mirrored corners still hit. For corners (0,0), (10,0),
        // (0,10), the point (2,2) gives 20, 60 and 20: inside.
        const float d1 = (local.x - b.x) * (a.y - b.y) - (a.x - b.x) * (local.y - b.y);
        const float d2 = (local.x - c.x) * (b.y - c.y) - (b.x - c.x) * (local.y - c.y);
        const float d3 = (local.x - a.x) * (c.y - a.y) - (c.x - a.x) * (local.y - a.y);
        const bool negative = d1 < 0 || d2 < 0 || d3 < 0;
        const bool positive = d1 > 0 || d2 > 0 || d3 > 0;
        return !(negative && positive);
    };
    const auto& v = mVertices;
    // The same split along the diagonal from corner 1 to 2 that Renderer::appendVertices draws.
    if (inTriangle(v[0], v[1], v[2]) || inTriangle(v[1], v[3], v[2])) {
        // The right and bottom edges of an unsquashed quad are outside, like a rectangle's.
        const Rectangle bounds = getBounds(this);
        // Points on an edge pass the triangle test, so x 10 on a quad 10 wide is turned away here.
        if (local.x < bounds.right() && local.y < bounds.bottom())
            return this;
    }
    return nullptr;
}

void Quad::render(Renderer& renderer, const Matrix& transform, float alpha)
{
    renderer.addQuad(mVertices, transform, alpha, nullptr, TextureSmoothing::None);
}

} // namespace display
