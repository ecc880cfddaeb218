#pragma once

#include "platform/display/Image.h"
#include "platform/display/Quad.h"
#include "platform/display/Sprite.h"
#include "platform/display/TextField.h"

#include <memory>
#include <string>

class S_UIButton;

/// One page of the main menu's level pager: an invisible rectangle that gives the page its size,
/// the page's background centred in it, the back arrow, and on a page that is still closed the
/// lock with the number of levels completed and needed.
class LevelPageListing : public display::Sprite {
public:
    /// Height of the lock text's box; its width is LOCK_TEXT_WIDTH.
    static constexpr float LOCK_TEXT_WIDTH = 140;
    static constexpr float LOCK_TEXT_HEIGHT = 56;

    /// A page on `background` (already scaled as it is to be shown), `width` × `height` in
    /// size; a width or height of 0 takes the background's.
    explicit LevelPageListing(display::ImagePtr background, float width = 0, float height = 0);

    /// The background's place inside the page.
    float internalXOffset() const { return mInternalXOffset; }
    float internalYOffset() const { return mInternalYOffset; }
    const display::ImagePtr& background() const { return mBackground; }

    /// The page's back arrow, added to the page.
    void setBackArrow(std::shared_ptr<S_UIButton> arrow);
    const std::shared_ptr<S_UIButton>& backArrow() const { return mBackArrow; }

    /// Shows the lock ("lockLarge") with `text` under it, above everything else of the page;
    /// a lock shown before is taken away first.
    void addLockImage(const std::string& text);
    const display::ImagePtr& lockImage() const { return mLockImage; }
    const display::TextFieldPtr& lockText() const { return mLockText; }

    /// Releases the background and the back arrow, then the page with all it still holds.
    void dispose() override;

private:
    display::QuadPtr mSizeRect;
    display::ImagePtr mBackground;
    std::shared_ptr<S_UIButton> mBackArrow;
    display::ImagePtr mLockImage;
    display::TextFieldPtr mLockText;
    float mInternalXOffset = 0;
    float mInternalYOffset = 0;
};

/// Shared handle of a level page.
using LevelPageListingPtr = std::shared_ptr<LevelPageListing>;
