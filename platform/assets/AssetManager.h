#pragma once

#include "platform/assets/EmbeddedFile.h"
#include "platform/display/Texture.h"
#include "platform/display/TextureAtlas.h"

#include <functional>
#include <map>
#include <memory>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

namespace animation {
class Juggler;
}
namespace audio {
class AudioDevice;
class Sound;
}
namespace pugi {
class xml_document;
}

namespace assets {

/// Named assets from the embedded pack. Files are queued, then loaded over several frames so a
/// progress bar can move. Kinds are told by content: PNG → a texture under its name; XML whose
/// root is `TextureAtlas` → an atlas over the texture named by its `imagePath` without
/// extension (which may come later in the queue), registered under that texture's name; other
/// XML → an XML document under its name; OGG or WAV → a sound. Pictures with the same bytes share
/// one texture. An atlas with a region named `WHITE_SQUARE` tells its page where an opaque white
/// square lies (`Texture::setWhiteTexel`), for plain colour quads drawn from the page.
class AssetManager {
public:
    /// Prefix of the error for a name that is not loaded; the name follows.
    static inline const std::string MISSING_ASSET = "Asset not found: ";
    /// Prefix of the error for a file that cannot be read as its kind; the name follows.
    static inline const std::string UNDECODABLE_ASSET = "Cannot load asset: ";
    /// Prefix of the error for a file of no known kind; the name follows.
    static inline const std::string UNKNOWN_KIND = "Unknown asset kind: ";
    /// The region of an atlas that is an opaque white square.
    static inline const std::string WHITE_SQUARE = "WhiteSquare";

    /// Records on the atlas's page the centre of its `WHITE_SQUARE` region, when it has one.
    static void recordWhiteSquare(const display::TextureAtlas& atlas);

    /// Reports the loaded share 0..1.
    using ProgressCallback = std::function<void(double ratio)>;
    /// Reports a file that could not be loaded (the message names it); loading goes on.
    using ErrorCallback = std::function<void(const std::string& message)>;

    /// A manager for textures at `scaleFactor` pixels per stage unit; sounds are decoded by
    /// `audio` (without one, a sound file is an error).
    explicit AssetManager(audio::AudioDevice* audio = nullptr, float scaleFactor = 1);
    ~AssetManager();
    AssetManager(const AssetManager&) = delete;
    AssetManager& operator=(const AssetManager&) = delete;

    /// Queues one file.
    void enqueue(const EmbeddedFile& file);
    /// Queues files.
    void enqueue(std::span<const EmbeddedFile> files);
    /// Files waiting in the queue.
    std::size_t queueLength() const { return mQueue.size(); }
    /// Loads the queue over frames of `clock` (the shared clock by default): reports 0 at once,
    /// then ratios as files load, and exactly 1.0 once, at the end, also when some files failed
    /// (each failure goes to `onError`, or to the trace without one). A second call while
    /// loading only replaces the callbacks.
    void loadQueue(ProgressCallback onProgress, ErrorCallback onError = {}, animation::Juggler* clock = nullptr);
    /// Caps the files loaded in one frame (0, the default: as many as fit in a few milliseconds;
    /// on the virtual clock of a headless run, a fixed few, so the run never depends on the
    /// machine's speed; a cap set here is then exact).
    void setMaxFilesPerFrame(std::size_t count) { mMaxFilesPerFrame = count; }
    /// Whether a load runs.
    bool isLoading() const { return static_cast<bool>(mLoader); }
    /// Loads the queue at once (tools and tests); returns the error messages.
    std::vector<std::string> loadQueueNow();

    /// The texture of that name, else an atlas region of that name. Throws std::out_of_range
    /// (MISSING_ASSET + name).
    display::TexturePtr getTexture(const std::string& name) const;
    /// The atlas of that name. Throws std::out_of_range.
    display::TextureAtlasPtr getTextureAtlas(const std::string& name) const;
    /// The sound of that name. Throws std::out_of_range.
    std::shared_ptr<audio::Sound> getSound(const std::string& name) const;
    /// The XML document of that name. Throws std::out_of_range.
    std::shared_ptr<const pugi::xml_document> getXml(const std::string& name) const;
    /// Whether a texture or atlas region of that name exists.
    bool hasTexture(const std::string& name) const;

    // Look-ups that may miss: null when there is no such asset (never a throw), for callers
    // that go on without it or report it themselves.

    /// The texture of that name, else an atlas region of that name, or null.
    display::TexturePtr findTexture(const std::string& name) const;
    /// The atlas of that name, or null.
    display::TextureAtlasPtr findTextureAtlas(const std::string& name) const;
    /// The region `name` of the atlas `atlas`, or null when either is missing.
    display::TexturePtr findPicture(const std::string& atlas, const std::string& name) const;
    /// The sound of that name, or null.
    std::shared_ptr<audio::Sound> findSound(const std::string& name) const;
    /// Whether an atlas of that name exists.
    bool hasTextureAtlas(const std::string& name) const { return mAtlases.contains(name); }
    /// Whether a sound of that name exists.
    bool hasSound(const std::string& name) const { return mSounds.contains(name); }
    /// Texture names (single pictures), in order.
    std::vector<std::string> getTextureNames() const;
    /// Releases the page of the atlas `name` and forgets it with everything drawn from that page
    /// (other atlases and pictures on it too); what still holds one of its regions draws nothing.
    /// Nothing happens when there is no such atlas.
    void releaseTextureAtlas(const std::string& name);
    /// Releases every texture and forgets every asset.
    void purge();

private:
    struct Loader;
    void loadOne(const EmbeddedFile& file, std::vector<std::string>& errors);
    void linkAtlases(std::vector<std::string>& errors);

    audio::AudioDevice* mAudio;
    float mScale;
    std::size_t mMaxFilesPerFrame = 0;
    std::vector<EmbeddedFile> mQueue;
    std::map<std::string, display::TexturePtr> mTextures;
    std::map<std::string, display::TextureAtlasPtr> mAtlases;
    std::map<std::string, std::shared_ptr<audio::Sound>> mSounds;
    std::map<std::string, std::shared_ptr<const pugi::xml_document>> mXml;
    // Atlas descriptors waiting for their texture: texture name → descriptor.
    std::map<std::string, std::shared_ptr<const pugi::xml_document>> mPendingAtlases;
    /// The encoded bytes of each picture loaded (they live as long as the pack), to share one
    /// texture between pictures with the same bytes.
    std::vector<std::pair<std::span<const unsigned char>, display::TexturePtr>> mLoadedPictures;
    std::shared_ptr<Loader> mLoader;
};

} // namespace assets
