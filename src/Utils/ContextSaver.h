#pragma once

#include "platform/display/PixelImage.h"
#include "platform/display/Texture.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

/// Keeps the pixels of textures drawn at run time (no asset holds them) so they can be uploaded
/// again after the GPU context was lost: each registered texture gets a restore hook that uploads
/// its own pixels. Registrations are kept by texture id and counted; several live owners may
/// register textures under one id (two message dialogs of one kind), each restored from its own
/// pixels and each released exactly once, when its owner clears it.
///
/// While lost-context handling is off (iOS) every operation does nothing.
class ContextSaver {
public:
    /// Hands pixels to a texture; a producer calls it at once or later.
    using PixelDelivery = std::function<void(const display::PixelImage& pixels)>;
    /// Makes the pixels of a texture again when asked, and delivers them.
    using PixelProducer = std::function<void(const PixelDelivery& deliver)>;

    /// A registry; `lostContextHandling` tells whether the display list restores textures after
    /// a lost context (every platform but iOS).
    explicit ContextSaver(bool lostContextHandling);
    /// Takes the restore hooks off the textures still registered (they are not released).
    ~ContextSaver();
    ContextSaver(const ContextSaver&) = delete;
    ContextSaver& operator=(const ContextSaver&) = delete;

    /// Whether the registry works (lost-context handling is on).
    bool isEnabled() const { return mEnabled; }

    /// Registers `texture` under `id` with the pixels it was made from, and sets its restore
    /// hook to upload them. Adds one reference to the id.
    void setBitmapDataRestore(const display::TexturePtr& texture, const std::string& id, display::PixelImage pixels);
    /// Undoes one registration of `texture` under `id`. At the texture's last registration its
    /// hook is removed, the texture released (`dispose`, harmless when its owner did it already)
    /// and its pixels dropped. Nothing when it is not registered there.
    void clearBitmapDataRestore(const std::string& id, const display::TexturePtr& texture);

    /// Registers `texture` under `id` with a producer of its pixels, called by the restore hook.
    void setBitmapDataRestoreFunction(const display::TexturePtr& texture, const std::string& id,
                                      PixelProducer producer);
    /// Removes the hooks of every texture registered under `id` with a producer and forgets the
    /// producers; the textures are not released.
    void clearBitmapDataRestoreFunction(const std::string& id);

    /// Registrations of pixels under the id not yet cleared.
    std::size_t references(const std::string& id) const;
    /// Whether a producer is registered under the id.
    bool hasRestoreFunction(const std::string& id) const;

private:
    struct PixelEntry {
        display::TexturePtr texture;
        display::PixelImage pixels;
    };
    struct ProducerEntry {
        display::TexturePtr texture;
        PixelProducer producer;
    };

    void restorePixels(const std::string& id, display::Texture& texture) const;
    void restoreFromProducer(const std::string& id, display::Texture& texture) const;

    bool mEnabled;
    /// Restore hooks hold it weakly: a hook that outlives the registry does nothing.
    std::shared_ptr<int> mToken = std::make_shared<int>(0);
    std::map<std::string, std::vector<PixelEntry>> mBitmapData;
    std::map<std::string, std::vector<ProducerEntry>> mBitmapDataFunctions;
};
