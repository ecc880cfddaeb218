#include "Utils/ContextSaver.h"

#include <algorithm>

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

} // namespace

ContextSaver::ContextSaver(bool lostContextHandling) : mEnabled(lostContextHandling) {}

ContextSaver::~ContextSaver()
{
    for (const auto& [id, entries] : mBitmapData)
        for (const PixelEntry& entry : entries)
            entry.texture->clearRestoreHook();
    for (const auto& [id, entries] : mBitmapDataFunctions)
        for (const ProducerEntry& entry : entries)
            entry.texture->clearRestoreHook();
}

/*
 * Each registration keeps its own texture and pixels. A texture's restore hook looks, when it
 * runs, for the latest registration of that very texture under its id and uploads those pixels,
 * so two owners of one id (two dialogs of one kind with insets of different sizes) each get their
 * own picture back. Clearing takes the texture, so an owner can only undo its own registration;
 * the texture is released when its last registration goes, once (`dispose` ignores a second call,
 * so an owner that released its texture first does no harm).
 */
void ContextSaver::setBitmapDataRestore(const display::TexturePtr& texture, const std::string& id,
                                        display::PixelImage pixels)
{
    if (!mEnabled || !texture)
        return;
    mBitmapData[id].push_back({texture, std::move(pixels)});
    std::weak_ptr<int> token = mToken;
    display::Texture* registered = texture.get();
    texture->setRestoreHook([this, token, id, registered](display::Texture&) {
        if (token.lock())
            restorePixels(id, *registered);
    });
}

void ContextSaver::restorePixels(const std::string& id, display::Texture& texture) const
{
    const auto found = mBitmapData.find(id);
    if (found == mBitmapData.end())
        return;
    if (const PixelEntry* entry = lastEntryOf(found->second, &texture))
        texture.upload(entry->pixels);
}

void ContextSaver::clearBitmapDataRestore(const std::string& id, const display::TexturePtr& texture)
{
    if (!mEnabled)
        return;
    const auto found = mBitmapData.find(id);
    if (found == mBitmapData.end())
        return;
    std::vector<PixelEntry>& entries = found->second;
    const auto last = std::find_if(entries.rbegin(), entries.rend(),
                                   [&texture](const PixelEntry& e) { return e.texture == texture; });
    if (last == entries.rend())
        return;
    const display::TexturePtr cleared = last->texture;
    entries.erase(std::next(last).base());
    if (!lastEntryOf(entries, cleared.get())) {
        cleared->clearRestoreHook();
        cleared->dispose();
    }
    if (entries.empty())
        mBitmapData.erase(found);
}

void ContextSaver::setBitmapDataRestoreFunction(const display::TexturePtr& texture, const std::string& id,
                                                PixelProducer producer)
{
    if (!mEnabled || !texture)
        return;
    mBitmapDataFunctions[id].push_back({texture, std::move(producer)});
    std::weak_ptr<int> token = mToken;
    display::Texture* registered = texture.get();
    texture->setRestoreHook([this, token, id, registered](display::Texture&) {
        if (token.lock())
            restoreFromProducer(id, *registered);
    });
}

void ContextSaver::restoreFromProducer(const std::string& id, display::Texture& texture) const
{
    const auto found = mBitmapDataFunctions.find(id);
    if (found == mBitmapDataFunctions.end())
        return;
    const ProducerEntry* entry = lastEntryOf(found->second, &texture);
    if (!entry)
        return;
    // A copy: the producer may clear its own registration while it runs.
    const PixelProducer producer = entry->producer;
    const display::TexturePtr target = entry->texture;
    producer([target](const display::PixelImage& pixels) { target->upload(pixels); });
}

void ContextSaver::clearBitmapDataRestoreFunction(const std::string& id)
{
    if (!mEnabled)
        return;
    const auto found = mBitmapDataFunctions.find(id);
    if (found == mBitmapDataFunctions.end())
        return;
    for (const ProducerEntry& entry : found->second)
        entry.texture->clearRestoreHook();
    mBitmapDataFunctions.erase(found);
}

std::size_t ContextSaver::references(const std::string& id) const
{
    const auto found = mBitmapData.find(id);
    return found == mBitmapData.end() ? 0 : found->second.size();
}

bool ContextSaver::hasRestoreFunction(const std::string& id) const { return mBitmapDataFunctions.count(id) != 0; }
