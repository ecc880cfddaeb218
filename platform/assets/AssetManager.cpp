/*
 * Turns queued embedded files into named textures, atlases, sounds and XML documents. loadQueue
 * spreads the work over clock frames through a Loader, while loadQueueNow does it in one call;
 * both swap the queue out, pass the files one by one to loadOne and finish with linkAtlases.
 * loadOne picks a decoder from the leading bytes and parks atlas descriptors in mPendingAtlases,
 * because their picture may come later in the queue; linkAtlases then joins the two. A file that
 * fails adds a message and the load goes on.
 */
#include "platform/assets/AssetManager.h"

#include "platform/animation/Juggler.h"
#include "platform/audio/AudioDevice.h"
#include "platform/display/DisplayHost.h"
#include "platform/runtime/Trace.h"

#include <pugixml.hpp>

#include <chrono>
#include <cstring>

namespace assets {
namespace {

enum class Kind { Png, Xml, Sound, Unknown };

bool startsWith(std::span<const unsigned char> bytes, std::string_view prefix, std::size_t at = 0)
{
    // The length is checked first, so memcmp does not read past the end of a short or empty file.
    return bytes.size() >= at + prefix.size() && std::memcmp(bytes.data() + at, prefix.data(), prefix.size()) == 0;
}

Kind kindOf(std::span<const unsigned char> bytes)
{
    if (startsWith(bytes, "\x89PNG\r\n\x1a\n"))
        return Kind::Png;
    // A RIFF file carries its size in bytes 4 to 7, so the format name is looked for at offset 8;
    // other RIFF formats are not taken as sound.
    if (startsWith(bytes, "OggS") || (startsWith(bytes, "RIFF") && startsWith(bytes, "WAVE", 8)))
        return Kind::Sound;
    // XML has no fixed signature: after an optional UTF-8 byte order mark and white space, a '<'
    // is enough. Whether it is well formed is left to the parser in loadOne.
    std::size_t i = startsWith(bytes, "\xEF\xBB\xBF") ? 3 : 0;
    while (i < bytes.size() && (bytes[i] == ' ' || bytes[i] == '\t' || bytes[i] == '\r' || bytes[i] == '\n'))
        ++i;
    if (i < bytes.size() && bytes[i] == '<')
        return Kind::Xml;
    return Kind::Unknown;
}

// "UI_Layer.png" → "UI_Layer"; folders are dropped too.
std::string stem(std::string path)
{
    // Folders go first, so a dot in a folder name cannot be mistaken for the start of the
    // extension.
    if (const auto slash = path.find_last_of("/\\"); slash != std::string::npos)
        path.erase(0, slash + 1);
    // Only the last extension is cut: "a.b.png" gives "a.b". A name whose only dot comes first,
    // such as ".png", is kept whole rather than becoming empty.
    if (const auto dot = path.find_last_of('.'); dot != std::string::npos && dot > 0)
        path.erase(dot);
    return path;
}

// Long enough that a frame stays smooth while loading, short enough that the bar moves.
constexpr std::chrono::milliseconds FRAME_BUDGET{12};
// Files a frame on the virtual clock, when no cap is set: about what a desktop loads in the
// frame budget above.
constexpr std::size_t VIRTUAL_CLOCK_FILES_PER_FRAME = 3;

} // namespace

/// The part of a load that runs on the clock: a few files per frame.
struct AssetManager::Loader : animation::Animatable {
    // Not owning. The clock shares ownership of the loader and may keep it after the manager is
    // gone, which is why the manager's destructor cancels it.
    AssetManager* manager = nullptr;
    std::vector<EmbeddedFile> files;
    // Index of the next file to load; it is also the count of files tried so far, failed ones
    // included, and so the numerator of the progress ratio.
    std::size_t next = 0;
    std::vector<std::string> errors;
    ProgressCallback onProgress;
    ErrorCallback onError;
    bool done = false;

    // The time step is ignored: the work done depends on the frame budget and the file cap. With 7
    // files on the virtual clock and no cap set, three frames load 3, 3 and 1 files and report
    // 3/7, 6/7 and then 1.0.
    void advanceTime(double) override
    {
        if (done)
            return;
        // On the virtual clock a headless run must not depend on the machine's speed: a fixed
        // number of files a frame, whatever they cost.
        const display::DisplayHost* host = display::DisplayHost::current();
        const bool virtualClock = host && host->hasVirtualClock();
        // Zero means no cap. A cap set by the caller also takes the place of the virtual clock's
        // default.
        std::size_t perFrame = manager->mMaxFilesPerFrame;
        if (perFrame == 0 && virtualClock)
            perFrame = VIRTUAL_CLOCK_FILES_PER_FRAME;
        const auto start = std::chrono::steady_clock::now();
        std::size_t loaded = 0;
        // The limits are tested after a file is loaded, so even one that overruns the whole budget
        // moves the load forward. An empty queue leaves at the break and completes in this same
        // frame.
        do {
            if (next >= files.size())
                break;
            std::vector<std::string> fileErrors;
            manager->loadOne(files[next++], fileErrors);
            report(fileErrors);
            ++loaded;
        } while ((virtualClock || std::chrono::steady_clock::now() - start < FRAME_BUDGET) &&
                 (perFrame == 0 || loaded < perFrame));
        // Files remain, so the ratio is below 1 here; 1.0 is left to the final report.
        if (next < files.size()) {
            if (onProgress)
                onProgress(static_cast<double>(next) / static_cast<double>(files.size()));
            return;
        }
        // Linking waits for the last file, so an atlas descriptor may stand before or after its
        // picture in the queue.
        std::vector<std::string> linkErrors;
        manager->linkAtlases(linkErrors);
        report(linkErrors);
        done = true;
        // The manager lets go of the loader before the last report, so the callback may start
        // another load at once.
        const ProgressCallback progress = std::move(onProgress);
        // Keeps this object alive after the manager drops its own handle on the next line.
        const auto self = manager->mLoader;
        manager->mLoader.reset();
        if (progress)
            progress(1.0);
    }
    bool isFinished() const override { return done; }

    void report(const std::vector<std::string>& messages)
    {
        for (const std::string& message : messages) {
            errors.push_back(message);
            if (onError)
                onError(message);
            else
                runtime::Trace::line("AssetManager: " + message);
        }
    }
};

AssetManager::AssetManager(audio::AudioDevice* audio, float scaleFactor)
    : mAudio(audio), mScale(scaleFactor > 0 ? scaleFactor : 1)
{
}

AssetManager::~AssetManager()
{
    // The clock skips a cancelled object and then drops it, so the loader does not use its manager
    // pointer again.
    if (mLoader)
        mLoader->cancel();
}

void AssetManager::enqueue(const EmbeddedFile& file) { mQueue.push_back(file); }

void AssetManager::enqueue(std::span<const EmbeddedFile> files)
{
    mQueue.insert(mQueue.end(), files.begin(), files.end());
}

void AssetManager::loadQueue(ProgressCallback onProgress, ErrorCallback onError, animation::Juggler* clock)
{
    // The running loader took its files when it started. Files queued since then stay in mQueue
    // for a later load, and the clock passed here is not used.
    if (mLoader) {
        mLoader->onProgress = std::move(onProgress);
        mLoader->onError = std::move(onError);
        return;
    }
    auto loader = std::make_shared<Loader>();
    loader->manager = this;
    // Leaves mQueue empty, so files queued from now on belong to the next load.
    loader->files.swap(mQueue);
    loader->onProgress = std::move(onProgress);
    loader->onError = std::move(onError);
    // Set before any callback runs, so isLoading is already true when 0.0 is reported.
    mLoader = loader;
    (clock ? *clock : display::DisplayHost::sharedJuggler()).add(loader);
    if (loader->onProgress)
        loader->onProgress(0.0);
}

std::vector<std::string> AssetManager::loadQueueNow()
{
    std::vector<std::string> errors;
    std::vector<EmbeddedFile> files;
    files.swap(mQueue);
    for (const EmbeddedFile& file : files)
        loadOne(file, errors);
    // Comes after all the files, so messages about atlases follow those about single files.
    linkAtlases(errors);
    return errors;
}

void AssetManager::loadOne(const EmbeddedFile& file, std::vector<std::string>& errors)
{
    const std::string name(file.name);
    try {
        switch (kindOf(file.bytes)) {
        case Kind::Png:
            // Pictures with the same bytes (atlases sharing one page) share one texture, so
            // what is drawn from either stays in one batch and the pixels are held once.
            for (const auto& [bytes, texture] : mLoadedPictures) {
                // Cheapest test first: differing sizes rule a picture out, the same address
                // settles it at once, and only then are the bytes compared.
                if (bytes.size() == file.bytes.size() &&
                    (bytes.data() == file.bytes.data() ||
                     std::memcmp(bytes.data(), file.bytes.data(), bytes.size()) == 0)) {
                    mTextures[name] = texture;
                    return;
                }
            }
            // The right side is evaluated before the map is touched, so a decoder that throws
            // leaves no empty entry under this name.
            mTextures[name] = display::Texture::fromEncoded(file.bytes, name, mScale);
            mLoadedPictures.emplace_back(file.bytes, mTextures[name]);
            break;
        case Kind::Xml: {
            auto document = std::make_shared<pugi::xml_document>();
            const pugi::xml_parse_result parsed = document->load_buffer(file.bytes.data(), file.bytes.size());
            if (!parsed) {
                errors.push_back(UNDECODABLE_ASSET + name + " (" + parsed.description() + ")");
                return;
            }
            // A document with another root, or an atlas without an imagePath, is kept as plain XML
            // only. An atlas descriptor is kept in both maps, so getXml finds it under its own
            // file name.
            const pugi::xml_node root = document->child("TextureAtlas");
            const std::string imagePath = root ? root.attribute("imagePath").as_string() : "";
            if (!imagePath.empty())
                mPendingAtlases[stem(imagePath)] = document;
            mXml[name] = document;
            break;
        }
        case Kind::Sound:
            if (!mAudio) {
                errors.push_back(UNDECODABLE_ASSET + name + " (no sound device)");
                return;
            }
            mSounds[name] = mAudio->decode(std::span<const std::uint8_t>(file.bytes.data(), file.bytes.size()));
            break;
        case Kind::Unknown:
            errors.push_back(UNKNOWN_KIND + name);
            break;
        }
    } catch (const std::exception& error) {
        errors.push_back(UNDECODABLE_ASSET + name + " (" + error.what() + ")");
    }
}

void AssetManager::linkAtlases(std::vector<std::string>& errors)
{
    // Each entry is erased whether it links or not, so a descriptor whose picture is missing is
    // reported once and not tried again. An imagePath of "gfx/UI_Layer.png" waits under
    // "UI_Layer", needs a texture of that name and gives the atlas the same name.
    for (auto it = mPendingAtlases.begin(); it != mPendingAtlases.end();) {
        const auto texture = mTextures.find(it->first);
        if (texture == mTextures.end()) {
            errors.push_back(MISSING_ASSET + it->first + " (the picture of a texture atlas)");
        } else {
            try {
                auto atlas = std::make_shared<display::TextureAtlas>(texture->second, *it->second);
                recordWhiteSquare(*atlas);
                mAtlases[it->first] = std::move(atlas);
            } catch (const std::exception& error) {
                errors.push_back(UNDECODABLE_ASSET + it->first + " atlas (" + error.what() + ")");
            }
        }
        it = mPendingAtlases.erase(it);
    }
}

display::TexturePtr AssetManager::findTexture(const std::string& name) const
{
    if (const auto it = mTextures.find(name); it != mTextures.end())
        return it->second;
    // A texture loaded under this name wins over an atlas region. Among atlases the first in name
    // order that has the region wins; findPicture names the atlas when that matters.
    for (const auto& [atlasName, atlas] : mAtlases)
        if (display::TexturePtr region = atlas->getTexture(name))
            return region;
    return nullptr;
}

display::TextureAtlasPtr AssetManager::findTextureAtlas(const std::string& name) const
{
    const auto it = mAtlases.find(name);
    return it != mAtlases.end() ? it->second : nullptr;
}

display::TexturePtr AssetManager::findPicture(const std::string& atlas, const std::string& name) const
{
    const display::TextureAtlasPtr found = findTextureAtlas(atlas);
    return found ? found->getTexture(name) : nullptr;
}

std::shared_ptr<audio::Sound> AssetManager::findSound(const std::string& name) const
{
    const auto it = mSounds.find(name);
    return it != mSounds.end() ? it->second : nullptr;
}

display::TexturePtr AssetManager::getTexture(const std::string& name) const
{
    if (display::TexturePtr found = findTexture(name))
        return found;
    throw std::out_of_range(MISSING_ASSET + name);
}

bool AssetManager::hasTexture(const std::string& name) const { return findTexture(name) != nullptr; }

display::TextureAtlasPtr AssetManager::getTextureAtlas(const std::string& name) const
{
    if (display::TextureAtlasPtr found = findTextureAtlas(name))
        return found;
    throw std::out_of_range(MISSING_ASSET + name);
}

std::shared_ptr<audio::Sound> AssetManager::getSound(const std::string& name) const
{
    if (std::shared_ptr<audio::Sound> found = findSound(name))
        return found;
    throw std::out_of_range(MISSING_ASSET + name);
}

std::shared_ptr<const pugi::xml_document> AssetManager::getXml(const std::string& name) const
{
    if (const auto it = mXml.find(name); it != mXml.end())
        return it->second;
    throw std::out_of_range(MISSING_ASSET + name);
}

std::vector<std::string> AssetManager::getTextureNames() const
{
    std::vector<std::string> names;
    for (const auto& [name, texture] : mTextures)
        names.push_back(name);
    return names;
}

void AssetManager::recordWhiteSquare(const display::TextureAtlas& atlas)
{
    const display::TexturePtr square = atlas.getTexture(WHITE_SQUARE);
    if (!square)
        return;
    float u = 0, v = 0;
    // (0.5, 0.5) is the middle of the region, converted to coordinates on the whole page, because
    // quads drawn from the page use page coordinates.
    square->toRootUv(0.5f, 0.5f, u, v);
    square->setWhiteTexel({u, v});
}

void AssetManager::releaseTextureAtlas(const std::string& name)
{
    const auto found = mAtlases.find(name);
    if (found == mAtlases.end())
        return;
    // Two textures lie on the same page when their root is the same object. The address is taken
    // now because the erasing below invalidates `found`; afterwards it is only compared, not
    // followed.
    const display::Texture* page = found->second->texture()->root();
    const auto onPage = [page](const display::TexturePtr& texture) { return texture && texture->root() == page; };
    std::erase_if(mAtlases, [&](const auto& entry) { return onPage(entry.second->texture()); });
    // Without this, loading the same bytes again would hand out the disposed texture instead of
    // decoding a new one.
    std::erase_if(mLoadedPictures, [&](const auto& entry) { return onPage(entry.second); });
    for (auto it = mTextures.begin(); it != mTextures.end();) {
        if (onPage(it->second)) {
            it->second->dispose();
            it = mTextures.erase(it);
        } else {
            ++it;
        }
    }
}

void AssetManager::purge()
{
    // Textures are disposed explicitly because others may still hold handles to them; clearing the
    // map alone would not release those.
    for (const auto& [name, texture] : mTextures)
        texture->dispose();
    mTextures.clear();
    mAtlases.clear();
    mSounds.clear();
    mXml.clear();
    mPendingAtlases.clear();
    // Must go along with the textures, or loadOne would match the same bytes to a disposed one.
    mLoadedPictures.clear();
}

} // namespace assets
