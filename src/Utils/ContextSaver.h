#pragma once

#include "platform/display/PixelImage.h"
#include "platform/display/Texture.h"
#include "platform/runtime/NativeBitmap.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <vector>

/// Keeps the sources of textures drawn at run time (no asset holds them) so they can be uploaded
/// again after the GPU context was lost: each registered texture gets a restore hook that uploads
/// its own source. A source is kept in one of three forms, a pixel image, a display bitmap or
/// compressed picture bytes (PNG), or made again when asked by a producer of one of these.
///
/// Registrations with a kept source are counted by texture id; several live owners may register
/// textures under one id (two message dialogs of one kind), each restored from its own source and
/// each released exactly once, when its owner clears it. Producer registrations are not counted:
/// one clear undoes every one of the id, and releases no texture.
///
/// While lost-context handling is off (iOS) every operation does nothing.
class ContextSaver {
public:
    /// A display bitmap kept for a texture (shared with whoever else draws it).
    using BitmapPtr = std::shared_ptr<const runtime::NativeBitmap>;

    /// Hands pixels to a texture; a producer calls it at once or later.
    using PixelDelivery = std::function<void(const display::PixelImage& pixels)>;
    /// Makes the pixels of a texture again when asked, and delivers them.
    using PixelProducer = std::function<void(const PixelDelivery& deliver)>;
    /// Hands a display bitmap to a texture; a producer calls it at once or later.
    using BitmapDelivery = std::function<void(const runtime::NativeBitmap& bitmap)>;
    /// Makes the bitmap of a texture again when asked, and delivers it.
    using BitmapProducer = std::function<void(const BitmapDelivery& deliver)>;
    /// Hands compressed picture bytes (PNG) to a texture; a producer calls it at once or later.
    using ByteArrayDelivery = std::function<void(std::span<const std::uint8_t> bytes)>;
    /// Makes the compressed bytes of a texture again when asked, and delivers them.
    using ByteArrayProducer = std::function<void(const ByteArrayDelivery& deliver)>;

    /// A registry; `lostContextHandling` tells whether the display list restores textures after
    /// a lost context (every platform but iOS).
    explicit ContextSaver(bool lostContextHandling);
    /// Takes the restore hooks off the textures still registered (they are not released).
    ~ContextSaver();
    ContextSaver(const ContextSaver&) = delete;
    ContextSaver& operator=(const ContextSaver&) = delete;

    /// Whether the registry works (lost-context handling is on).
    bool isEnabled() const { return mEnabled; }

    // --- Kept sources, counted -------------------------------------------------------------
    // Each register operation keeps `texture` under `id` with its source, sets the texture's
    // restore hook to upload that source, and adds one reference to the id. Each clear undoes one
    // registration of `texture` under `id`: at the texture's last one its hook is removed, the
    // texture released (`dispose`, harmless when its owner did it already) and the source let go.
    // Nothing when it is not registered there.

    /// Registers a texture made from a pixel image.
    void setBitmapDataRestore(const display::TexturePtr& texture, const std::string& id, display::PixelImage pixels);
    void clearBitmapDataRestore(const std::string& id, const display::TexturePtr& texture);
    /// Registers a texture made from a display bitmap; the registry holds the bitmap until the
    /// last clear.
    void setBitmapRestore(const display::TexturePtr& texture, const std::string& id, BitmapPtr bitmap);
    void clearBitmapRestore(const std::string& id, const display::TexturePtr& texture);
    /// Registers a texture made from compressed picture bytes (PNG), decoded again by the hook;
    /// bytes that do not decode leave the texture as the lost context left it.
    void setByteArrayRestore(const display::TexturePtr& texture, const std::string& id,
                             std::vector<std::uint8_t> bytes);
    void clearByteArrayRestore(const std::string& id, const display::TexturePtr& texture);

    // --- Producers, not counted ------------------------------------------------------------
    // Each register operation keeps `texture` under `id` with a producer, called by the texture's
    // restore hook with a delivery that uploads what it is handed into the texture. Each clear
    // removes the hooks of every texture registered under `id` with that kind of producer and
    // forgets the producers; the textures are not released.

    void setBitmapDataRestoreFunction(const display::TexturePtr& texture, const std::string& id,
                                      PixelProducer producer);
    void clearBitmapDataRestoreFunction(const std::string& id);
    void setBitmapRestoreFunction(const display::TexturePtr& texture, const std::string& id, BitmapProducer producer);
    void clearBitmapRestoreFunction(const std::string& id);
    void setByteArrayRestoreFunction(const display::TexturePtr& texture, const std::string& id,
                                     ByteArrayProducer producer);
    void clearByteArrayRestoreFunction(const std::string& id);

    /// Registrations of pixel images under the id not yet cleared.
    std::size_t references(const std::string& id) const;
    /// Registrations of display bitmaps under the id not yet cleared.
    std::size_t bitmapReferences(const std::string& id) const;
    /// Registrations of compressed bytes under the id not yet cleared.
    std::size_t byteArrayReferences(const std::string& id) const;
    /// Whether a producer of pixel images is registered under the id.
    bool hasRestoreFunction(const std::string& id) const;
    /// Whether a producer of display bitmaps is registered under the id.
    bool hasBitmapRestoreFunction(const std::string& id) const;
    /// Whether a producer of compressed bytes is registered under the id.
    bool hasByteArrayRestoreFunction(const std::string& id) const;

private:
    template <typename Source>
    struct Entry {
        display::TexturePtr texture;
        Source source;
    };
    template <typename Source>
    using Entries = std::map<std::string, std::vector<Entry<Source>>>;

    template <typename Source>
    void keep(Entries<Source>& entries, const display::TexturePtr& texture, const std::string& id, Source source);
    template <typename Source>
    void restoreKept(const Entries<Source>& entries, const std::string& id, display::Texture& texture) const;
    template <typename Source>
    void clearKept(Entries<Source>& entries, const std::string& id, const display::TexturePtr& texture);
    template <typename Producer>
    void keepProducer(Entries<Producer>& entries, const display::TexturePtr& texture, const std::string& id,
                      Producer producer);
    template <typename Producer>
    void restoreFromProducer(const Entries<Producer>& entries, const std::string& id, display::Texture& texture) const;
    template <typename Producer>
    void clearProducers(Entries<Producer>& entries, const std::string& id);

    bool mEnabled;
    /// Restore hooks hold it weakly: a hook that outlives the registry does nothing.
    std::shared_ptr<int> mToken = std::make_shared<int>(0);
    Entries<PixelProducer> mBitmapDataFunctions;
    Entries<BitmapProducer> mBitmapFunctions;
    Entries<ByteArrayProducer> mByteArrayFunctions;
    Entries<display::PixelImage> mBitmapData;
    Entries<BitmapPtr> mBitmap;
    Entries<std::vector<std::uint8_t>> mByteArray;
};
