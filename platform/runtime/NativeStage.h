#pragma once

#include "platform/runtime/NativeBitmap.h"
#include "platform/runtime/ScreenFit.h"

#include <SDL.h>

#include <cstdint>
#include <memory>
#include <vector>

namespace runtime {

/// Where and how a bitmap is placed on the native stage, in screen pixels.
struct NativePlacement {
    float x = 0;
    float y = 0;
    float scaleX = 1;
    float scaleY = 1;
    /// Linear filtering when scaled; nearest neighbour otherwise.
    bool smoothing = false;
};

/// The runtime's own stage, drawn in screen pixels under the display list, e.g. for the splash
/// shown before the display list exists. Children are drawn in the order they were added.
class NativeStage {
public:
    NativeStage() = default;
    ~NativeStage();
    NativeStage(const NativeStage&) = delete;
    NativeStage& operator=(const NativeStage&) = delete;

    /// Adds a bitmap on top of the others and returns its child id (never 0).
    std::uint64_t addChild(std::shared_ptr<NativeBitmap> bitmap, const NativePlacement& placement);
    /// Moves or rescales a child; false when there is no such child.
    bool setPlacement(std::uint64_t child, const NativePlacement& placement);
    /// Removes a child; false when there is no such child.
    bool removeChild(std::uint64_t child);
    /// Removes every child.
    void removeAll();
    /// Number of children.
    std::size_t numChildren() const { return mChildren.size(); }
    /// The bitmap of a child, or null.
    std::shared_ptr<NativeBitmap> bitmap(std::uint64_t child) const;
    /// The placement of a child, or null.
    const NativePlacement* placement(std::uint64_t child) const;

    /// Draws every child where the screen stands in the window (called by the application each
    /// drawn frame).
    void draw(SDL_Renderer* renderer, const ScreenFit::Placement& screen = {});
    /// Forgets every GPU texture; they are made again at the next draw (after a device reset).
    void releaseTextures();

private:
    struct Child {
        std::uint64_t id;
        std::shared_ptr<NativeBitmap> bitmap;
        NativePlacement placement;
        SDL_Texture* texture = nullptr;
        SDL_Renderer* textureOwner = nullptr;
    };
    std::vector<Child> mChildren;
    std::uint64_t mNextId = 1;
};

} // namespace runtime
