/*
 * Keeps bitmaps in drawing order and uploads each one to a texture the first time it is drawn. The
 * texture stays with its child until the child goes, the renderer changes or releaseTextures drops
 * it; the bitmap is kept, so a later draw can upload it again.
 */
#include "platform/runtime/NativeStage.h"

#include <algorithm>

namespace runtime {

NativeStage::~NativeStage() { releaseTextures(); }

std::uint64_t NativeStage::addChild(std::shared_ptr<NativeBitmap> bitmap, const NativePlacement& placement)
{
    // Ids only count up, so that of a removed child is not given out again.
    const std::uint64_t id = mNextId++;
    mChildren.push_back({id, std::move(bitmap), placement});
    return id;
}

bool NativeStage::setPlacement(std::uint64_t child, const NativePlacement& placement)
{
    for (Child& c : mChildren) {
        if (c.id == child) {
            c.placement = placement;
            return true;
        }
    }
    return false;
}

bool NativeStage::removeChild(std::uint64_t child)
{
    auto it = std::find_if(mChildren.begin(), mChildren.end(), [&](const Child& c) { return c.id == child; });
    if (it == mChildren.end())
        return false;
    if (it->texture)
        SDL_DestroyTexture(it->texture);
    mChildren.erase(it);
    return true;
}

void NativeStage::removeAll()
{
    releaseTextures();
    mChildren.clear();
}

std::shared_ptr<NativeBitmap> NativeStage::bitmap(std::uint64_t child) const
{
    for (const Child& c : mChildren)
        if (c.id == child)
            return c.bitmap;
    return nullptr;
}

// The pointer leads into the child list, so adding or removing children can leave it dangling.
const NativePlacement* NativeStage::placement(std::uint64_t child) const
{
    for (const Child& c : mChildren)
        if (c.id == child)
            return &c.placement;
    return nullptr;
}

void NativeStage::draw(SDL_Renderer* renderer, const ScreenFit::Placement& screen)
{
    for (Child& c : mChildren) {
        // A texture works only with the renderer that made it.
        if (c.texture && c.textureOwner != renderer) {
            SDL_DestroyTexture(c.texture);
            c.texture = nullptr;
        }
        if (!c.texture) {
            c.texture = SDL_CreateTextureFromSurface(renderer, c.bitmap->surface());
            c.textureOwner = renderer;
            if (!c.texture)
                continue; // out of texture memory: the splash is cosmetic, try next frame
            SDL_SetTextureBlendMode(c.texture, SDL_BLENDMODE_BLEND);
        }
        // Set at each draw, since setPlacement can change the smoothing while the texture stays.
        SDL_SetTextureScaleMode(c.texture, c.placement.smoothing ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
        // With the screen at x 10 and scale 0.5, a 200 pixel wide child at x 100 with scaleX 2
        // starts at 60 and is 200 wide.
        const SDL_FRect target{screen.x + c.placement.x * screen.scale, screen.y + c.placement.y * screen.scale,
                               static_cast<float>(c.bitmap->width()) * c.placement.scaleX * screen.scale,
                               static_cast<float>(c.bitmap->height()) * c.placement.scaleY * screen.scale};
        SDL_RenderCopyF(renderer, c.texture, nullptr, &target);
    }
}

// SDL_DestroyRenderer also destroys the renderer's textures, so call this before the renderer
// goes.
void NativeStage::releaseTextures()
{
    for (Child& c : mChildren) {
        if (c.texture)
            SDL_DestroyTexture(c.texture);
        c.texture = nullptr;
        c.textureOwner = nullptr;
    }
}

} // namespace runtime
