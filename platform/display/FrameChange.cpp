/*
 * Compares the draw batches of two frames and decides whether the screen can stay, needs a few
 * rectangles drawn anew or must be drawn whole. The batches must first agree in number and state;
 * then quads are compared pairwise, and the old and new bounds of each changed one are gathered
 * into parts. The result starts as Whole, so leaving before the quads are compared asks for a full
 * redraw.
 */
#include "platform/display/FrameChange.h"

#include <algorithm>
#include <cmath>

namespace display {
namespace {

bool sameLook(const SDL_Vertex& a, const SDL_Vertex& b)
{
    return a.tex_coord.x == b.tex_coord.x && a.tex_coord.y == b.tex_coord.y && a.color.r == b.color.r &&
           a.color.g == b.color.g && a.color.b == b.color.b && a.color.a == b.color.a;
}

// How far a corner moved, or infinity when it also looks different.
float distance(const SDL_Vertex& a, const SDL_Vertex& b)
{
    if (!sameLook(a, b))
        return INFINITY;
    // The larger of the two axis distances, not the diagonal: a move by (3, 4) counts as 4.
    return std::max(std::abs(a.position.x - b.position.x), std::abs(a.position.y - b.position.y));
}

Rectangle boundsOf(std::span<const SDL_Vertex> quad)
{
    float left = quad[0].position.x;
    float top = quad[0].position.y;
    float right = left;
    float bottom = top;
    for (const SDL_Vertex& v : quad) {
        left = std::min(left, v.position.x);
        top = std::min(top, v.position.y);
        right = std::max(right, v.position.x);
        bottom = std::max(bottom, v.position.y);
    }
    return {left, top, right - left, bottom - top};
}

bool sameState(const FrameBatch& a, const FrameBatch& b)
{
    // The same texture with another pixelsVersion counts as different. A vertex count that is not
    // a multiple of four cannot be read as quads, so it fails here too.
    return a.texture == b.texture && a.pixelsVersion == b.pixelsVersion && a.blendMode == b.blendMode &&
           a.smoothing == b.smoothing && a.clip == b.clip && a.vertices.size() == b.vertices.size() &&
           a.vertices.size() % 4 == 0;
}

// Whether two parts come near enough to share a pixel once widened to whole pixels around them.
bool near(const Rectangle& a, const Rectangle& b)
{
    // With one part ending at x = 10, a part starting at 13 is near (13 - 4 < 10), while one
    // starting at 14 is not.
    constexpr float MARGIN = 4;
    return a.x - MARGIN < b.right() && b.x - MARGIN < a.right() && a.y - MARGIN < b.bottom() &&
           b.y - MARGIN < a.bottom();
}

float areaOf(const Rectangle& r) { return r.width * r.height; }

// Adds what a quad changed to the parts: joined with every part near it, and, when there are
// as many parts as allowed, with the part that grows least by it.
void addPart(std::vector<Rectangle>& parts, Rectangle box)
{
    // Joining enlarges the box, which may bring it near parts it was clear of before, so the
    // search starts over. Each further pass has erased one part, so the loop ends.
    for (;;) {
        const auto nearby =
            std::find_if(parts.begin(), parts.end(), [&box](const Rectangle& p) { return near(p, box); });
        if (nearby != parts.end()) {
            box = box.united(*nearby);
            parts.erase(nearby);
            continue;
        }
        if (parts.size() < FrameChange::MAX_AREAS)
            break;
        // Growth is the area a part gains by taking in the box; the cheapest join frees a place
        // without redrawing more than needed.
        const auto growth = [&box](const Rectangle& p) { return areaOf(p.united(box)) - areaOf(p); };
        const auto least =
            std::min_element(parts.begin(), parts.end(),
                             [&growth](const Rectangle& a, const Rectangle& b) { return growth(a) < growth(b); });
        box = box.united(*least);
        parts.erase(least);
    }
    parts.push_back(box);
}

} // namespace

FrameChange FrameChange::between(std::span<const FrameBatch> drawn, std::span<const FrameBatch> now, float tolerance)
{
    FrameChange change;
    if (drawn.size() != now.size())
        return change;
    for (std::size_t i = 0; i < now.size(); ++i)
        if (!sameState(drawn[i], now[i]))
            return change;

    bool visible = false;
    std::optional<Rectangle> area;
    for (std::size_t i = 0; i < now.size(); ++i) {
        const auto before = drawn[i].vertices;
        const auto after = now[i].vertices;
        for (std::size_t q = 0; q < after.size(); q += 4) {
            float moved = 0;
            for (std::size_t c = q; c < q + 4; ++c)
                moved = std::max(moved, distance(before[c], after[c]));
            if (moved == 0)
                continue;
            // Small moves are gathered as well. With a tolerance of 0.1, a quad that moved 0.05
            // gives None on its own, but beside one that moved 2 its bounds belong to the area. A
            // changed look measures as infinity and so exceeds a finite tolerance.
            visible = visible || moved > tolerance;
            const Rectangle both = boundsOf(before.subspan(q, 4)).united(boundsOf(after.subspan(q, 4)));
            area = area ? area->united(both) : both;
            addPart(change.areas, both);
        }
    }
    if (!visible) {
        change.kind = Kind::None;
        change.areas.clear();
        return change;
    }
    change.kind = Kind::Area;
    change.area = *area;
    return change;
}

} // namespace display
