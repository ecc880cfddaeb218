#pragma once

#include "platform/display/DisplayObject.h"
#include "platform/display/Vertex.h"

#include <array>
#include <cstdint>
#include <memory>

namespace display {

/// A coloured rectangle; each of its four corners can have its own colour and opacity. The
/// corners are numbered 0 top-left, 1 top-right, 2 bottom-left, 3 bottom-right.
class Quad : public DisplayObject {
public:
    /// A quad of this size and colour (0xRRGGBB) with its top-left corner at its origin.
    Quad(float width, float height, std::uint32_t color = 0xFFFFFF);

    /// The colour of corner 0.
    std::uint32_t color() const { return mVertices[0].color; }
    /// Gives every corner this colour.
    void setColor(std::uint32_t color);
    /// The colour of one corner (0..3).
    std::uint32_t vertexColor(int index) const { return mVertices.at(index).color; }
    /// Sets the colour of one corner.
    void setVertexColor(int index, std::uint32_t color) { ChangeMark::assign(mVertices.at(index).color, color); }
    /// The opacity of one corner.
    float vertexAlpha(int index) const { return mVertices.at(index).alpha; }
    /// Sets the opacity of one corner.
    void setVertexAlpha(int index, float alpha) { ChangeMark::assign(mVertices.at(index).alpha, alpha); }
    /// The position of one corner in the quad's own space.
    Point vertexPosition(int index) const { return {mVertices.at(index).x, mVertices.at(index).y}; }
    /// Moves one corner (images whose corners follow a soft body move them every frame).
    void setVertexPosition(int index, Point position);
    /// The four corners.
    const std::array<Vertex, 4>& vertices() const { return mVertices; }

    Rectangle getBounds(const DisplayObject* targetSpace) const override;
    DisplayObject* hitTest(Point local) override;
    void render(Renderer& renderer, const Matrix& transform, float alpha) override;

protected:
    /// The corners, for subclasses that place them.
    std::array<Vertex, 4>& mutableVertices()
    {
        ChangeMark::raise();
        return mVertices;
    }
    /// The corners, for subclasses that decide themselves which moves are worth a redraw (and
    /// raise the change mark for those).
    std::array<Vertex, 4>& unmarkedVertices() { return mVertices; }

private:
    std::array<Vertex, 4> mVertices;
};

/// Shared handle of a quad.
using QuadPtr = std::shared_ptr<Quad>;

} // namespace display
