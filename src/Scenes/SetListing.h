#pragma once

#include "platform/display/Image.h"
#include "platform/display/Sprite.h"
#include "platform/display/TextField.h"
#include "platform/display/Texture.h"

#include <array>
#include <memory>
#include <string>

/// One row of the main menu's sets list: the row picture, the set icon with the set's mini
/// board, its title and difficulty, and its progress as "completed/levels" with three stars.
/// The menu builds the rows (`MenuScene::createSetListing`) and fills the parts in through the
/// setters; a row is never shared between scenes.
class SetListing : public display::Sprite {
public:
    /// Share of a set's levels that fills the first and the second star; the third fills when
    /// every level is completed.
    static constexpr double FIRST_STAR_SHARE = 0.33;
    static constexpr double SECOND_STAR_SHARE = 0.66;

    /// A row on its base picture ("bgSetListing").
    explicit SetListing(display::TexturePtr baseTexture);

    const std::string& setID() const { return mSetID; }
    void setSetID(std::string id) { mSetID = std::move(id); }

    /// The row's width and height: its base picture's.
    float rowWidth() const;
    float rowHeight() const;

    /// Shows `current` of `max` levels completed: the progress text "current/max" and the
    /// three stars, each filled when its share is reached. Replaces the stars shown before.
    void setProgress(unsigned current, unsigned max);
    /// The completed count last shown.
    unsigned getProgress() const { return mProgress; }
    /// Whether each star is filled, first star first.
    const std::array<bool, 3>& starsFilled() const { return mStarsFilled; }
    /// The star pictures, first star first (null before `setProgress`).
    const std::array<display::ImagePtr, 3>& stars() const { return mStars; }

    /// Puts the highlight picture ("setHighlight") centred on the row (once).
    void showHighlight();
    /// Whether the highlight is shown.
    bool highlighted() const { return mHighlight != nullptr; }
    /// Greys the row out: alpha 0.5.
    void addGrayScale();

    /// The parts `createSetListing` fills in; each setter adds the part to the row, replacing
    /// one set before.
    void setIcon(display::ImagePtr icon);
    void setTitleText(display::TextFieldPtr text);
    void setDescriptionText(display::TextFieldPtr text);
    void setProgressText(display::TextFieldPtr text);
    const display::ImagePtr& icon() const { return mIcon; }
    const display::TextFieldPtr& titleText() const { return mTitleText; }
    const display::TextFieldPtr& descriptionText() const { return mDescriptionText; }
    const display::TextFieldPtr& progressText() const { return mProgressText; }
    const display::ImagePtr& baseImage() const { return mBase; }

private:
    template <typename T>
    void replacePart(std::shared_ptr<T>& slot, std::shared_ptr<T> part);

    std::string mSetID;
    display::ImagePtr mBase;
    display::ImagePtr mIcon;
    display::TextFieldPtr mTitleText;
    display::TextFieldPtr mDescriptionText;
    display::TextFieldPtr mProgressText;
    std::array<display::ImagePtr, 3> mStars;
    std::array<bool, 3> mStarsFilled{};
    display::ImagePtr mHighlight;
    unsigned mProgress = 0;
};

/// Shared handle of a set row.
using SetListingPtr = std::shared_ptr<SetListing>;
