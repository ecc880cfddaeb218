/*
 * Packs pictures into one atlas image and writes the XML that says where each one lies. Both
 * packing functions go through layOut, which hands the pictures to a Skyline from tallest to
 * lowest, and then paint, which copies the pixels and builds the descriptor. One uses the full
 * permitted width; the other tries widths in steps of 8 and keeps the smallest area. Placements
 * stay in the order of the entries, whatever the packing order, because paint pairs the two by
 * index.
 */
#include "AtlasPacker.h"

#include <algorithm>
#include <limits>
#include <numeric>
#include <sstream>
#include <stdexcept>

namespace baker {

namespace {

// The skyline: the top edge of everything packed so far, as runs of equal height.
class Skyline {
public:
    explicit Skyline(int width) : mWidth(width), mRuns{{0, 0, width}} {}

    /// Finds the lowest place for a w x h box (lowest top, then leftmost) and takes it.
    bool place(int w, int h, int& outX, int& outY)
    {
        // The largest int doubles as the mark for no place found.
        int bestTop = std::numeric_limits<int>::max();
        int bestX = 0, bestY = 0;
        // A box is tried with its left edge at the start of each run. With runs 0-4 at height 10
        // and 4-12 at height 6, a 6 x 5 box would end at 15 from x = 0 but at 11 from x = 4, so it
        // goes to x = 4, y = 6.
        for (size_t i = 0; i < mRuns.size(); ++i) {
            int x = mRuns[i].x;
            // The runs are sorted by x, so once one start is too far right the later ones are too.
            if (x + w > mWidth)
                break;
            int y = 0;
            int covered = 0;
            // The box rests on the highest run beneath it; space above lower runs under it is
            // lost.
            for (size_t j = i; j < mRuns.size() && covered < w; ++j) {
                y = std::max(y, mRuns[j].y);
                covered = mRuns[j].x + mRuns[j].width - x;
            }
            // Strictly less, so the leftmost of equally low places wins.
            if (y + h < bestTop) {
                bestTop = y + h;
                bestX = x;
                bestY = y;
            }
        }
        if (bestTop == std::numeric_limits<int>::max()) {
            return false;
        }
        raise(bestX, w, bestY + h);
        outX = bestX;
        outY = bestY;
        return true;
    }

private:
    struct Run {
        int x, y, width;
    };

    // Cuts the span of the new box out of the runs and puts one run at its lower edge there. Runs
    // partly under the box keep the pieces that stick out on either side.
    void raise(int x, int w, int top)
    {
        std::vector<Run> next;
        for (const Run& r : mRuns) {
            int end = r.x + r.width;
            if (end <= x || r.x >= x + w) {
                next.push_back(r);
                continue;
            }
            if (r.x < x)
                next.push_back({r.x, r.y, x - r.x});
            if (end > x + w)
                next.push_back({x + w, r.y, end - x - w});
        }
        next.push_back({x, top, w});
        // The new run was appended last, and both place() and the merging below need the order by
        // x.
        std::sort(next.begin(), next.end(), [](const Run& a, const Run& b) { return a.x < b.x; });
        mRuns.clear();
        for (const Run& r : next) {
            // The runs leave no gaps, so neighbours of equal height touch and adding the widths
            // joins them.
            if (!mRuns.empty() && mRuns.back().y == r.y) {
                mRuns.back().width += r.width;
            } else {
                mRuns.push_back(r);
            }
        }
    }

    int mWidth;
    // Sorted by x and covering the whole width without gap or overlap.
    std::vector<Run> mRuns;
};

// left and top are the corner of the picture itself; the border reaches bleed pixels beyond it on
// each side, so that room must exist in the target.
void copyWithBleed(const Picture& from, Picture& to, int left, int top, int bleed)
{
    // Cairo may hold back drawing, so it is flushed before the pixels are touched directly.
    from.flush();
    to.flush();
    const unsigned char* src = cairo_image_surface_get_data(from.surface());
    int srcStride = cairo_image_surface_get_stride(from.surface());
    unsigned char* dst = cairo_image_surface_get_data(to.surface());
    int dstStride = cairo_image_surface_get_stride(to.surface());
    int w = from.width(), h = from.height();
    for (int y = -bleed; y < h + bleed; ++y) {
        // Clamping repeats the edge: with 4 rows and a bleed of 1 the source rows are 0, 0, 1, 2,
        // 3, 3.
        int sy = std::clamp(y, 0, h - 1);
        const auto* srcRow = reinterpret_cast<const uint32_t*>(src + static_cast<size_t>(sy) * srcStride);
        auto* dstRow = reinterpret_cast<uint32_t*>(dst + static_cast<size_t>(top + y) * dstStride);
        for (int x = -bleed; x < w + bleed; ++x) {
            dstRow[left + x] = srcRow[std::clamp(x, 0, w - 1)];
        }
    }
    // Tells Cairo that the pixels changed behind its back.
    cairo_surface_mark_dirty(to.surface());
}

// Goes character by character, so the "&" of an inserted entity is not escaped again. Apostrophes
// may stay, as the attributes use double quotes.
std::string escape(const std::string& text)
{
    std::string out;
    for (char c : text) {
        switch (c) {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '"':
            out += "&quot;";
            break;
        default:
            out += c;
        }
    }
    return out;
}

} // namespace

namespace {

// Places every entry on a page `width` wide and at most `maxHeight` high (tallest first); the
// height used, or -1 with the name of the first picture left out when they do not fit.
int layOut(const std::vector<AtlasEntry>& entries, int width, int maxHeight, int bleed,
           std::vector<Placement>& placements, std::string& leftOut)
{
    const int gap = 1;
    std::vector<size_t> order(entries.size());
    std::iota(order.begin(), order.end(), 0);
    // Size decides first and the name breaks ties, so the layout does not depend on the input
    // order of differently named pictures.
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
        const Picture& pa = *entries[a].picture;
        const Picture& pb = *entries[b].picture;
        if (pa.height() != pb.height())
            return pa.height() > pb.height();
        if (pa.width() != pb.width())
            return pa.width() > pb.width();
        return entries[a].name < entries[b].name;
    });
    Skyline skyline(width);
    placements.assign(entries.size(), {});
    int used = 0;
    for (size_t index : order) {
        const Picture& picture = *entries[index].picture;
        // Bleed on both sides plus the gap: 10 pixels with a bleed of 2 take 15, and the picture
        // starts 2 pixels inside its box.
        int boxW = picture.width() + 2 * bleed + gap;
        int boxH = picture.height() + 2 * bleed + gap;
        int x = 0, y = 0;
        // The skyline knows no height limit; it refuses just boxes wider than the page, so the
        // height is checked here.
        if (!skyline.place(boxW, boxH, x, y) || y + boxH > maxHeight) {
            leftOut = entries[index].name;
            return -1;
        }
        placements[index] = {entries[index].name, x + bleed, y + bleed, picture.width(), picture.height()};
        used = std::max(used, y + boxH);
    }
    return used;
}

PackedAtlas paint(const std::string& atlasName, const std::vector<AtlasEntry>& entries, int width, int used,
                  std::vector<Placement> placements, int bleed)
{
    // Rounded up to a multiple of 8: 17 becomes 24.
    int height = (used + 7) / 8 * 8;
    PackedAtlas atlas{Picture(width, height), std::move(placements), {}};
    for (size_t i = 0; i < entries.size(); ++i) {
        copyWithBleed(*entries[i].picture, atlas.image, atlas.placements[i].x, atlas.placements[i].y, bleed);
    }
    atlas.descriptor = atlasDescriptor(atlasName + ".png", atlas.placements);
    return atlas;
}

std::runtime_error doesNotFit(const std::string& atlasName, int maxSize, const std::string& leftOut)
{
    return std::runtime_error("the pictures of " + atlasName + " do not fit in " + std::to_string(maxSize) + " x " +
                              std::to_string(maxSize) + " (first left out: " + leftOut + ")");
}

} // namespace

PackedAtlas packAtlas(const std::string& atlasName, const std::vector<AtlasEntry>& entries, int maxSize, int bleed)
{
    std::vector<Placement> placements;
    std::string leftOut;
    const int used = layOut(entries, maxSize, maxSize, bleed, placements, leftOut);
    if (used < 0)
        throw doesNotFit(atlasName, maxSize, leftOut);
    return paint(atlasName, entries, maxSize, used, std::move(placements), bleed);
}

PackedAtlas packSmallestAtlas(const std::string& atlasName, const std::vector<AtlasEntry>& entries, int maxSize,
                              int bleed)
{
    int widest = 8;
    for (const AtlasEntry& entry : entries)
        widest = std::max(widest, entry.picture->width() + 2 * bleed + 1);
    long bestArea = -1;
    int bestWidth = 0, bestUsed = 0;
    std::vector<Placement> best;
    // Gives the error a name even when the widest picture exceeds maxSize and no width is tried.
    std::string leftOut = entries.empty() ? std::string() : entries.front().name;
    for (int width = (widest + 7) / 8 * 8; width <= maxSize; width += 8) {
        std::vector<Placement> placements;
        const int used = layOut(entries, width, maxSize, bleed, placements, leftOut);
        // Too high at this width may still fit at a greater one.
        if (used < 0)
            continue;
        // Uses the rounded height that paint will give the image.
        const long area = static_cast<long>(width) * ((used + 7) / 8 * 8);
        // On equal areas the narrower page, tried first, is kept.
        if (bestArea < 0 || area < bestArea) {
            bestArea = area;
            bestWidth = width;
            bestUsed = used;
            best = std::move(placements);
        }
    }
    if (bestArea < 0)
        throw doesNotFit(atlasName, maxSize, leftOut);
    return paint(atlasName, entries, bestWidth, bestUsed, std::move(best), bleed);
}

// The positions and sizes are those of the pictures without their bleed.
std::string atlasDescriptor(const std::string& imagePath, const std::vector<Placement>& placements)
{
    std::ostringstream xml;
    xml << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<TextureAtlas imagePath=\"" << escape(imagePath) << "\">\n";
    for (const auto& p : placements) {
        xml << "  <SubTexture name=\"" << escape(p.name) << "\" x=\"" << p.x << "\" y=\"" << p.y << "\" width=\""
            << p.width << "\" height=\"" << p.height << "\"/>\n";
    }
    xml << "</TextureAtlas>\n";
    return xml.str();
}

} // namespace baker
