#pragma once

#include "platform/animation/Tween.h"
#include "platform/display/Image.h"
#include "platform/display/Sprite.h"

#include <memory>
#include <optional>
#include <string>

/// One cell of the board that a letter tile can occupy. It takes no touches; the level screen
/// gives it its picture and scale, places it and keeps track of which tile stands on it. In hint
/// mode it carries a pulsing halo.
class TileSlot : public display::Sprite {
public:
    /// An empty, untouchable slot.
    TileSlot();

    /// Slot id: column, "_", row of the cell, both from 0.
    const std::string& id() const { return mID; }
    void setId(std::string value) { mID = std::move(value); }
    /// Letter id of the tile that stands on the slot or flies to it; none when empty.
    const std::optional<std::string>& placedLetterID() const { return mPlacedLetterID; }
    void setPlacedLetterID(std::optional<std::string> value) { mPlacedLetterID = std::move(value); }
    /// The slot holds a given tile, a hinted tile, or any tile after a win.
    bool isLocked() const { return mIsLocked; }
    void setIsLocked(bool value) { mIsLocked = value; }
    /// Column of the cell.
    int xCoord() const { return mXCoord; }
    void setXCoord(int value) { mXCoord = value; }
    /// Row of the cell.
    int yCoord() const { return mYCoord; }
    void setYCoord(int value) { mYCoord = value; }
    /// Top-left corner on the stage, set once at layout.
    float globalX() const { return mGlobalX; }
    void setGlobalX(float value) { mGlobalX = value; }
    float globalY() const { return mGlobalY; }
    void setGlobalY(float value) { mGlobalY = value; }
    /// The hint-mode halo while it exists.
    const display::ImagePtr& haloImage() const { return mHaloImage; }
    void setHaloImage(display::ImagePtr value) { mHaloImage = std::move(value); }
    /// The halo's pulse while it runs.
    const animation::TweenPtr& haloTween() const { return mHaloTween; }
    void setHaloTween(animation::TweenPtr value) { mHaloTween = std::move(value); }
    /// A tile flies to this slot: reserved, not yet arrived.
    bool placingTile() const { return mPlacingTile; }
    void setPlacingTile(bool value) { mPlacingTile = value; }

    /// Makes the halo on the slot's centre at `gameScale` and starts its pulse (alpha 1 to 0.8,
    /// scale to 0.9 of it, each half-cycle lasting between 1 and 2 s). The caller adds it to the
    /// display. Replaces a halo that was there.
    display::ImagePtr createHalo(float gameScale);
    /// Removes and disposes the halo and stops its pulse; nothing when there is none.
    void destroyHalo();

    /// Drops the halo, then disposes the slot and its picture.
    void dispose() override;

private:
    std::string mID;
    std::optional<std::string> mPlacedLetterID;
    bool mIsLocked = false;
    int mXCoord = 0;
    int mYCoord = 0;
    float mGlobalX = 0;
    float mGlobalY = 0;
    display::ImagePtr mHaloImage;
    animation::TweenPtr mHaloTween;
    bool mPlacingTile = false;
};

/// Shared handle of a slot.
using TileSlotPtr = std::shared_ptr<TileSlot>;
