#include "platform/display/ChangeMark.h"
#include "platform/display/Texture.h"

#include <SDL_image.h>

#include <cstring>
#include <stdexcept>

namespace display {

std::shared_ptr<Texture> Texture::fromPixels(const PixelImage& pixels, float scale)
{
    std::shared_ptr<Texture> texture(new Texture());
    texture->mScale = scale > 0 ? scale : 1;
    texture->upload(pixels);
    return texture;
}

std::shared_ptr<Texture> Texture::fromEncoded(std::span<const unsigned char> bytes, const std::string& name,
                                              float scale)
{
    std::shared_ptr<Texture> texture(new Texture());
    texture->mScale = scale > 0 ? scale : 1;
    texture->mEncoded = bytes;
    texture->mName = name;
    // Decoded once now, so a broken picture fails while loading; the pixels are decoded again
    // when the texture is first drawn, and the renderer's copy is then the only one.
    texture->decode();
    texture->mPixels.release();
    return texture;
}

std::shared_ptr<Texture> Texture::fromTexture(std::shared_ptr<Texture> parent, const Rectangle& region,
                                              std::optional<Rectangle> frame)
{
    if (!parent)
        return nullptr;
    std::shared_ptr<Texture> texture(new Texture());
    // Kept relative to the root, so drawing never walks the chain.
    texture->mRegion = {parent->mRegion.x + region.x, parent->mRegion.y + region.y, region.width, region.height};
    texture->mFrame = frame;
    texture->mParent = std::move(parent);
    return texture;
}

Texture::~Texture() { releaseNative(); }

float Texture::width() const { return mFrame ? mFrame->width : mRegion.width; }
float Texture::height() const { return mFrame ? mFrame->height : mRegion.height; }
int Texture::nativeWidth() const { return root()->mNativeWidth; }
int Texture::nativeHeight() const { return root()->mNativeHeight; }
float Texture::scale() const { return root()->mScale; }

void Texture::toRootUv(float u, float v, float& rootU, float& rootV) const
{
    const Texture* r = root();
    const float rootWidth = r->mRegion.width;
    const float rootHeight = r->mRegion.height;
    rootU = rootWidth > 0 ? (mRegion.x + u * mRegion.width) / rootWidth : 0;
    rootV = rootHeight > 0 ? (mRegion.y + v * mRegion.height) / rootHeight : 0;
}

void Texture::upload(const PixelImage& pixels)
{
    Texture* r = root();
    r->mPixels = pixels;
    r->mNativeWidth = pixels.width();
    r->mNativeHeight = pixels.height();
    r->mRegion = {0, 0, pixels.width() / r->mScale, pixels.height() / r->mScale};
    r->mNeedsUpload = true;
    ChangeMark::raise();
}

void Texture::dispose()
{
    if (mParent || mDisposed)
        return;
    releaseNative();
    mPixels.release();
    mRestoreHook = nullptr;
    mDisposed = true;
}

void Texture::decode()
{
    static const bool initialised = (IMG_Init(IMG_INIT_PNG) & IMG_INIT_PNG) != 0;
    (void)initialised;
    SDL_RWops* stream = SDL_RWFromConstMem(mEncoded.data(), static_cast<int>(mEncoded.size()));
    SDL_Surface* loaded = stream ? IMG_Load_RW(stream, 1) : nullptr;
    if (!loaded)
        throw std::runtime_error(DECODE_FAILED + mName + " (" + IMG_GetError() + ")");
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    if (!rgba)
        throw std::runtime_error(DECODE_FAILED + mName + " (" + SDL_GetError() + ")");
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(rgba->w) * rgba->h * 4);
    SDL_LockSurface(rgba);
    for (int row = 0; row < rgba->h; ++row)
        std::memcpy(&bytes[static_cast<std::size_t>(row) * rgba->w * 4],
                    static_cast<const std::uint8_t*>(rgba->pixels) + static_cast<std::size_t>(row) * rgba->pitch,
                    static_cast<std::size_t>(rgba->w) * 4);
    SDL_UnlockSurface(rgba);
    const int w = rgba->w;
    const int h = rgba->h;
    SDL_FreeSurface(rgba);
    upload(PixelImage(w, h, std::move(bytes)));
}

SDL_Texture* Texture::nativeTexture(SDL_Renderer* renderer)
{
    Texture* r = root();
    if (r != this)
        return r->nativeTexture(renderer);
    if (mDisposed || !renderer)
        return nullptr;
    if (mNative && mNativeOwner == renderer && !mNeedsUpload)
        return mNative;
    if (mPixels.width() == 0 && !mEncoded.empty()) {
        try {
            decode();
        } catch (const std::exception&) {
            return nullptr; // the bytes decoded once; only memory can fail here
        }
    }
    if (mPixels.width() == 0 || mPixels.height() == 0)
        return mNative;
    if (mNative && mNativeOwner != renderer)
        releaseNative();
    int w = 0, h = 0;
    if (mNative)
        SDL_QueryTexture(mNative, nullptr, nullptr, &w, &h);
    if (!mNative || w != mPixels.width() || h != mPixels.height()) {
        releaseNative();
        mNative = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, mPixels.width(),
                                    mPixels.height());
        if (!mNative)
            return nullptr;
        mNativeOwner = renderer;
        SDL_SetTextureBlendMode(mNative, SDL_BLENDMODE_BLEND);
    }
    SDL_UpdateTexture(mNative, nullptr, mPixels.bytes().data(), mPixels.width() * 4);
    mNeedsUpload = false;
    // The pixels can be had again from the encoded bytes or the restore hook; otherwise they
    // stay here for the next reset.
    if (!mEncoded.empty() || mRestoreHook)
        mPixels.release();
    return mNative;
}

void Texture::restoreAfterReset()
{
    Texture* r = root();
    if (r != this) {
        r->restoreAfterReset();
        return;
    }
    releaseNative();
    if (mDisposed)
        return;
    if (mRestoreHook) {
        const auto hook = mRestoreHook;
        hook(*this);
    }
    mNeedsUpload = true;
}

void Texture::releaseNative()
{
    if (mNative)
        SDL_DestroyTexture(mNative);
    mNative = nullptr;
    mNativeOwner = nullptr;
}

} // namespace display
