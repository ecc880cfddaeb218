#include "Utils/ContextSaver.h"

#include "platform/runtime/PngCodec.h"
#include "platform/runtime/Trace.h"

#include <SDL.h>

#include <algorithm>
#include <stdexcept>

namespace {

/// The last entry of `texture` in the list, or null.
template <typename Entry>
const Entry* lastEntryOf(const std::vector<Entry>& entries, const display::Texture* texture)
{
    for (auto it = entries.rbegin(); it != entries.rend(); ++it)
        if (it->texture.get() == texture)
            return &*it;
    return nullptr;
}

// What a restore hook or a producer's delivery uploads, one overload for each form of source.

void uploadInto(display::Texture& texture, const display::PixelImage& pixels) { texture.upload(pixels); }

void uploadInto(display::Texture& texture, const runtime::NativeBitmap& bitmap)
{
    const int width = bitmap.width();
    const int height = bitmap.height();
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
    const SDL_Surface* surface = bitmap.surface();
    if (SDL_ConvertPixels(width, height, SDL_PIXELFORMAT_ARGB8888, surface->pixels, surface->pitch,
                          SDL_PIXELFORMAT_RGBA32, rgba.data(), width * 4) != 0) {
        runtime::Trace::line(std::string("Texture not restored from its bitmap: ") + SDL_GetError());
        return;
    }
    texture.upload(display::PixelImage(width, height, std::move(rgba)));
}

void uploadInto(display::Texture& texture, const ContextSaver::BitmapPtr& bitmap)
{
    if (bitmap)
        uploadInto(texture, *bitmap);
}

void uploadInto(display::Texture& texture, std::span<const std::uint8_t> bytes)
{
    // The hook runs inside the renderer's recovery from a lost context: bytes that are not a
    // picture leave this one texture empty rather than end the game.
    try {
        runtime::PngCodec::Rgba picture = runtime::PngCodec::decode(bytes);
        texture.upload(display::PixelImage(picture.width, picture.height, std::move(picture.pixels)));
    } catch (const std::runtime_error& e) {
        runtime::Trace::line(std::string("Texture not restored from its compressed bytes: ") + e.what());
    }
}

void uploadInto(display::Texture& texture, const std::vector<std::uint8_t>& bytes)
{
    uploadInto(texture, std::span<const std::uint8_t>(bytes));
}

template <typename Entries>
void clearHooks(const Entries& all)
{
    for (const auto& [id, entries] : all)
        for (const auto& entry : entries)
            entry.texture->clearRestoreHook();
}

} // namespace

ContextSaver::ContextSaver(bool lostContextHandling) : mEnabled(lostContextHandling) {}

ContextSaver::~ContextSaver()
{
    clearHooks(mBitmapDataFunctions);
    clearHooks(mBitmapFunctions);
    clearHooks(mByteArrayFunctions);
    clearHooks(mBitmapData);
    clearHooks(mBitmap);
    clearHooks(mByteArray);
}

/*
 * Each registration keeps its own texture and source. A texture's restore hook looks, when it
 * runs, for the latest registration of that very texture under its id and uploads that source,
 * so two owners of one id (two dialogs of one kind with insets of different sizes) each get their
 * own picture back. Clearing takes the texture, so an owner can only undo its own registration;
 * the texture is released when its last registration goes, once (`dispose` ignores a second call,
 * so an owner that released its texture first does no harm). The three forms of kept source
 * (pixel image, display bitmap, compressed bytes) differ only in how the hook uploads them.
 */
template <typename Source>
void ContextSaver::keep(Entries<Source>& entries, const display::TexturePtr& texture, const std::string& id,
                        Source source)
{
    if (!mEnabled || !texture)
        return;
    entries[id].push_back({texture, std::move(source)});
    std::weak_ptr<int> token = mToken;
    display::Texture* registered = texture.get();
    const Entries<Source>* kept = &entries;
    texture->setRestoreHook([this, token, kept, id, registered](display::Texture&) {
        if (token.lock())
            restoreKept(*kept, id, *registered);
    });
}

template <typename Source>
void ContextSaver::restoreKept(const Entries<Source>& entries, const std::string& id, display::Texture& texture) const
{
    const auto found = entries.find(id);
    if (found == entries.end())
        return;
    if (const Entry<Source>* entry = lastEntryOf(found->second, &texture))
        uploadInto(texture, entry->source);
}

template <typename Source>
void ContextSaver::clearKept(Entries<Source>& entries, const std::string& id, const display::TexturePtr& texture)
{
    if (!mEnabled)
        return;
    const auto found = entries.find(id);
    if (found == entries.end())
        return;
    std::vector<Entry<Source>>& list = found->second;
    const auto last =
        std::find_if(list.rbegin(), list.rend(), [&texture](const Entry<Source>& e) { return e.texture == texture; });
    if (last == list.rend())
        return;
    const display::TexturePtr cleared = last->texture;
    list.erase(std::next(last).base());
    if (!lastEntryOf(list, cleared.get())) {
        cleared->clearRestoreHook();
        cleared->dispose();
    }
    if (list.empty())
        entries.erase(found);
}

template <typename Producer>
void ContextSaver::keepProducer(Entries<Producer>& entries, const display::TexturePtr& texture, const std::string& id,
                                Producer producer)
{
    if (!mEnabled || !texture)
        return;
    entries[id].push_back({texture, std::move(producer)});
    std::weak_ptr<int> token = mToken;
    display::Texture* registered = texture.get();
    const Entries<Producer>* kept = &entries;
    texture->setRestoreHook([this, token, kept, id, registered](display::Texture&) {
        if (token.lock())
            restoreFromProducer(*kept, id, *registered);
    });
}

template <typename Producer>
void ContextSaver::restoreFromProducer(const Entries<Producer>& entries, const std::string& id,
                                       display::Texture& texture) const
{
    const auto found = entries.find(id);
    if (found == entries.end())
        return;
    const Entry<Producer>* entry = lastEntryOf(found->second, &texture);
    if (!entry)
        return;
    // Copies: the producer may clear its own registration while it runs, and may deliver after
    // the registry is gone.
    const Producer producer = entry->source;
    const display::TexturePtr target = entry->texture;
    producer([target](const auto& source) { uploadInto(*target, source); });
}

template <typename Producer>
void ContextSaver::clearProducers(Entries<Producer>& entries, const std::string& id)
{
    if (!mEnabled)
        return;
    const auto found = entries.find(id);
    if (found == entries.end())
        return;
    for (const Entry<Producer>& entry : found->second)
        entry.texture->clearRestoreHook();
    entries.erase(found);
}

void ContextSaver::setBitmapDataRestore(const display::TexturePtr& texture, const std::string& id,
                                        display::PixelImage pixels)
{
    keep(mBitmapData, texture, id, std::move(pixels));
}

void ContextSaver::clearBitmapDataRestore(const std::string& id, const display::TexturePtr& texture)
{
    clearKept(mBitmapData, id, texture);
}

void ContextSaver::setBitmapRestore(const display::TexturePtr& texture, const std::string& id, BitmapPtr bitmap)
{
    keep(mBitmap, texture, id, std::move(bitmap));
}

void ContextSaver::clearBitmapRestore(const std::string& id, const display::TexturePtr& texture)
{
    clearKept(mBitmap, id, texture);
}

void ContextSaver::setByteArrayRestore(const display::TexturePtr& texture, const std::string& id,
                                       std::vector<std::uint8_t> bytes)
{
    keep(mByteArray, texture, id, std::move(bytes));
}

void ContextSaver::clearByteArrayRestore(const std::string& id, const display::TexturePtr& texture)
{
    clearKept(mByteArray, id, texture);
}

void ContextSaver::setBitmapDataRestoreFunction(const display::TexturePtr& texture, const std::string& id,
                                                PixelProducer producer)
{
    keepProducer(mBitmapDataFunctions, texture, id, std::move(producer));
}

void ContextSaver::clearBitmapDataRestoreFunction(const std::string& id) { clearProducers(mBitmapDataFunctions, id); }

void ContextSaver::setBitmapRestoreFunction(const display::TexturePtr& texture, const std::string& id,
                                            BitmapProducer producer)
{
    keepProducer(mBitmapFunctions, texture, id, std::move(producer));
}

void ContextSaver::clearBitmapRestoreFunction(const std::string& id) { clearProducers(mBitmapFunctions, id); }

void ContextSaver::setByteArrayRestoreFunction(const display::TexturePtr& texture, const std::string& id,
                                               ByteArrayProducer producer)
{
    keepProducer(mByteArrayFunctions, texture, id, std::move(producer));
}

void ContextSaver::clearByteArrayRestoreFunction(const std::string& id) { clearProducers(mByteArrayFunctions, id); }

namespace {

template <typename Entries>
std::size_t countOf(const Entries& entries, const std::string& id)
{
    const auto found = entries.find(id);
    return found == entries.end() ? 0 : found->second.size();
}

} // namespace

std::size_t ContextSaver::references(const std::string& id) const { return countOf(mBitmapData, id); }
std::size_t ContextSaver::bitmapReferences(const std::string& id) const { return countOf(mBitmap, id); }
std::size_t ContextSaver::byteArrayReferences(const std::string& id) const { return countOf(mByteArray, id); }
bool ContextSaver::hasRestoreFunction(const std::string& id) const { return mBitmapDataFunctions.count(id) != 0; }
bool ContextSaver::hasBitmapRestoreFunction(const std::string& id) const { return mBitmapFunctions.count(id) != 0; }
bool ContextSaver::hasByteArrayRestoreFunction(const std::string& id) const
{
    return mByteArrayFunctions.count(id) != 0;
}
