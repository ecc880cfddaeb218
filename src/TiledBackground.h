#pragma once

#include "platform/animation/CancellationScope.h"
#include "platform/animation/DelayedCall.h"
#include "platform/animation/Tween.h"
#include "platform/display/Image.h"
#include "platform/display/Sprite.h"
#include "platform/display/TextureAtlas.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace pugi {
class xml_document;
}

/// The tiled background behind every screen: two layers of tiles cut from one background
/// picture, tinted with one colour that moves from the background's start colour to its end
/// colour as the player advances through a set. The tile layer is kept flattened into one batch
/// whenever no colour animation runs. On a low-memory device every colour change is instant.
///
/// The root object owns one and forwards its background operations to it.
class TiledBackground {
public:
    /// What the background reads from its owner.
    struct Environment {
        /// The asset picture of a name (the background pictures), or null when there is none.
        std::function<display::TexturePtr(const std::string&)> texture;
        /// The logical stage size.
        std::function<int()> stageWidth;
        std::function<int()> stageHeight;
        /// Whether the device has little memory.
        std::function<bool()> lowMemory;
    };

    /// Region names the shared descriptor cuts from every background picture.
    static constexpr const char* LAYER1_REGION = "Background_Layer1";
    static constexpr const char* LAYER2_REGION = "Background_Layer2";
    /// Seconds after a colour change until the tile layer is flattened again.
    static constexpr double REBAKE_DELAY = 0.1;
    /// The id of no background (before the first load).
    static constexpr const char* NO_BACKGROUND = "0";

    /// Parses the shared background descriptor (TextureAtlas XML); throws
    /// std::invalid_argument (`BAD_DESCRIPTOR` and the reason) when it is not such XML.
    TiledBackground(const std::string& descriptorXml, Environment environment);
    ~TiledBackground();
    TiledBackground(const TiledBackground&) = delete;
    TiledBackground& operator=(const TiledBackground&) = delete;

    /// Makes the container and the tile layer inside it (once; later calls change nothing).
    /// Until then every operation does nothing.
    void build();
    /// The container (null before `build`).
    const display::SpritePtr& container() const { return mBackground; }
    /// The tile layer inside it.
    const display::SpritePtr& tileLayer() const { return mBackgroundImg; }

    /// Builds the tile layers of the background record `setID` and tints them at progress 0.
    /// The background already shown, or an id without a record, changes nothing.
    void loadBackgroundSet(const std::string& setID);
    /// Stops a colour animation and tints at once with the record's colour at `percent`.
    void setBackgroundColor(double percent);
    /// Stops a colour animation and tints at once with `newColor` (0xRRGGBB).
    void setToBackgroundColor(std::uint32_t newColor);
    /// Animates the tint from its present colour to the record's colour at `percent`.
    void animateToBackgroundColor(double percent, double time);
    /// Blinks to `desiredColor` and back `repeatCount` runs of `time` seconds (with `reverse`
    /// every second run goes back), then sets the colour it had.
    void flashBackgroundColor(std::uint32_t desiredColor, double time, int repeatCount, bool reverse);

    /// Progress 0..1 of the running colour animation.
    double backgroundColorProgress() const { return mBackgroundColorProgress; }
    /// Sets the progress and recolours the tiles: layer 1 linearly, layer 2 along its own curve.
    void setBackgroundColorProgress(double progress);

    /// The id of the background shown ("0" before the first load).
    const std::string& activeBackgroundSet() const { return mActiveBackgroundSet; }
    /// Layer-1 tiles in creation order.
    const std::vector<display::ImagePtr>& tiles() const { return mBackgroundTiles; }
    /// Layer-2 tiles in creation order.
    const std::vector<display::ImagePtr>& tilesLayer2() const { return mBackgroundTilesLayer2; }
    /// Whether a colour animation runs.
    bool isAnimating() const { return static_cast<bool>(mBackgroundTween); }
    /// Whether a low-memory blink's restore is still to come.
    bool hasPendingRestore() const { return static_cast<bool>(mRestoreCall); }

    /// Thrown (prefix) for a descriptor that is not TextureAtlas XML.
    static inline const std::string BAD_DESCRIPTOR = "Invalid background descriptor: ";

private:
    void stopColorChanges();
    void applyColor(std::uint32_t color);
    void scheduleRebake();
    void bake();
    void unbake();
    void releaseTiles();
    void placeTiles(const display::TexturePtr& region, bool layer1, float areaWidth, float areaHeight, float stepX,
                    float stepY);

    Environment mEnvironment;
    std::shared_ptr<pugi::xml_document> mBackgroundXML;
    display::SpritePtr mBackground;
    display::SpritePtr mBackgroundImg;
    std::vector<display::ImagePtr> mBackgroundTiles;
    std::vector<display::ImagePtr> mBackgroundTilesLayer2;
    std::string mActiveBackgroundSet = NO_BACKGROUND;
    std::shared_ptr<display::TextureAtlas> mBackgroundAtlas;
    animation::TweenPtr mBackgroundTween;
    animation::DelayedCallPtr mRestoreCall;
    double mBackgroundColorProgress = 0;
    std::uint32_t mStartColor = 0;
    std::uint32_t mFinalColor = 0;
    // Re-bakes and restores: cancelled when the background goes away.
    animation::CancellationScope mCalls;
};
