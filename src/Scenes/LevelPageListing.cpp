#include "Scenes/LevelPageListing.h"

#include "Dialogs/DialogArt.h"
#include "UI/widgets/S_UIButton.h"

namespace {

constexpr float LOCK_Y = 190;
constexpr float LOCK_FONT_SIZE = 86;
// The lock text's box starts this far left of the background's middle, and its top this far
// above the lock's bottom edge.
constexpr float LOCK_TEXT_LEFT_OF_MIDDLE = 60;
constexpr float LOCK_TEXT_ABOVE_LOCK_BOTTOM = 75;

} // namespace

LevelPageListing::LevelPageListing(display::ImagePtr background, float width, float height)
    : mBackground(std::move(background))
{
    const float pageWidth = width > 0 ? width : mBackground->width();
    const float pageHeight = height > 0 ? height : mBackground->height();
    mSizeRect = std::make_shared<display::Quad>(pageWidth, pageHeight);
    // Invisible, but it takes touches: the whole page width can be swiped.
    mSizeRect->setAlpha(0);
    addChild(mSizeRect);

    mInternalXOffset = (pageWidth - mBackground->width()) / 2;
    mInternalYOffset = (pageHeight - mBackground->height()) / 2;
    mBackground->setPosition(mInternalXOffset, mInternalYOffset);
    addChild(mBackground);
}

void LevelPageListing::setBackArrow(std::shared_ptr<S_UIButton> arrow)
{
    if (mBackArrow)
        mBackArrow->removeFromParent(true);
    mBackArrow = std::move(arrow);
    if (mBackArrow)
        addChild(mBackArrow);
}

void LevelPageListing::addLockImage(const std::string& text)
{
    if (mLockImage)
        mLockImage->removeFromParent(true);
    if (mLockText)
        mLockText->removeFromParent(true);

    // Both are measured from the page's left edge, not from the background's.
    const float middle = mBackground->width() * 0.5f;
    mLockImage = std::make_shared<display::Image>(DialogArt::picture("lockLarge", "Game_Layer"));
    mLockImage->setTouchable(false);
    mLockImage->setPosition(middle - mLockImage->width() * 0.5f, LOCK_Y);
    addChild(mLockImage);

    mLockText = DialogArt::text(middle - LOCK_TEXT_LEFT_OF_MIDDLE,
                                mLockImage->y() + mLockImage->height() - LOCK_TEXT_ABOVE_LOCK_BOTTOM, LOCK_TEXT_WIDTH,
                                LOCK_TEXT_HEIGHT, text, LOCK_FONT_SIZE, true, 0x000000);
    addChild(mLockText);
}

void LevelPageListing::dispose()
{
    if (mBackground)
        mBackground->removeFromParent(true);
    mBackground.reset();
    if (mBackArrow)
        mBackArrow->removeFromParent(true);
    mBackArrow.reset();
    mLockImage.reset();
    mLockText.reset();
    mSizeRect.reset();
    display::Sprite::dispose();
}
