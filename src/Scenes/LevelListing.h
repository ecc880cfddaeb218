#pragma once

#include "platform/display/Image.h"
#include "platform/display/Sprite.h"
#include "platform/display/Texture.h"

#include <memory>
#include <string>

/// One level button of a level page of the main menu. Its base picture is the picture of the
/// level's state ("LevelCompleted", "LevelStarted", "LevelUnseen" or "LevelLocked"); the menu
/// adds the level's number and listens to its touches.
class LevelListing : public display::Sprite {
public:
    /// A button on the picture of its state.
    explicit LevelListing(display::TexturePtr statePicture, std::string state = {});

    /// The level's index in its set, from 0.
    int levelIndex() const { return mLevelIndex; }
    void setLevelIndex(int index) { mLevelIndex = index; }
    /// The name of the state picture the button was built on.
    const std::string& state() const { return mState; }

    /// Puts the highlight picture ("levelHighlight") centred on the button (once).
    void showHighlight();
    /// Whether the highlight is shown.
    bool highlighted() const { return mHighlight != nullptr; }

    /// The button's size: its base picture's.
    float buttonWidth() const { return mBase->width(); }
    float buttonHeight() const { return mBase->height(); }

private:
    display::ImagePtr mBase;
    display::ImagePtr mHighlight;
    std::string mState;
    int mLevelIndex = 0;
};

/// Shared handle of a level button.
using LevelListingPtr = std::shared_ptr<LevelListing>;
