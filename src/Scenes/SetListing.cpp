/*
 * Builds a row from display children laid over a base picture, which also gives the row its size.
 * Replaceable parts go through `replacePart`, which keeps the member and the display child in
 * step. `setProgress` writes into the progress text field present at that moment, so the field has
 * to be set first.
 */
#include "Scenes/SetListing.h"

#include "Dialogs/DialogArt.h"

namespace {

constexpr const char* ATLAS = "Game_Layer";
constexpr float STAR_Y = 8;
// The third star stands this far from the row's right edge; the others step left by 1.05 widths.
constexpr float STAR_RIGHT_MARGIN = 25;
constexpr float STAR_STEP = 1.05f;
constexpr float GREYED_ALPHA = 0.5f;

} // namespace

SetListing::SetListing(display::TexturePtr baseTexture)
    : mBase(std::make_shared<display::Image>(std::move(baseTexture)))
{
    addChild(mBase);
}

float SetListing::rowWidth() const { return mBase->width(); }

float SetListing::rowHeight() const { return mBase->height(); }

template <typename T>
void SetListing::replacePart(std::shared_ptr<T>& slot, std::shared_ptr<T> part)
{
    // The slot holds the handle needed to take the old part off the display, so this comes before
    // the overwrite. A null part just empties the slot.
    if (slot)
        slot->removeFromParent(true);
    slot = std::move(part);
    if (slot)
        addChild(slot);
}

void SetListing::setIcon(display::ImagePtr icon) { replacePart(mIcon, std::move(icon)); }

void SetListing::setTitleText(display::TextFieldPtr text) { replacePart(mTitleText, std::move(text)); }

void SetListing::setDescriptionText(display::TextFieldPtr text) { replacePart(mDescriptionText, std::move(text)); }

void SetListing::setProgressText(display::TextFieldPtr text) { replacePart(mProgressText, std::move(text)); }

void SetListing::setProgress(unsigned current, unsigned max)
{
    mProgress = current;
    if (mProgressText)
        mProgressText->setText(std::to_string(current) + "/" + std::to_string(max));

    const double share = max > 0 ? static_cast<double>(current) / static_cast<double>(max) : 0;
    // 4 of 12 gives 0.333 and one star, 8 of 12 gives 0.667 and two. The test for `current > 0`
    // keeps 0 of 0 from filling the third star.
    mStarsFilled = {current > 0 && share >= FIRST_STAR_SHARE, current > 0 && share >= SECOND_STAR_SHARE,
                    current > 0 && current >= max};
    for (std::size_t i = 0; i < mStars.size(); ++i) {
        auto star = std::make_shared<display::Image>(
            DialogArt::picture(mStarsFilled[i] ? "starComplete" : "starIncomplete", ATLAS));
        star->setTouchable(false);
        // Counted from the third star, which stands nearest the right edge.
        const float stepsLeft = static_cast<float>(mStars.size() - 1 - i);
        // In a row 600 wide with stars 40 wide, the third star stands at 535, the second at 493
        // and the first at 451.
        star->setPosition(rowWidth() - star->width() - STAR_RIGHT_MARGIN - STAR_STEP * stepsLeft * star->width(),
                          STAR_Y);
        replacePart(mStars[i], star);
    }
}

void SetListing::showHighlight()
{
    if (mHighlight)
        return;
    mHighlight = std::make_shared<display::Image>(DialogArt::picture("setHighlight", ATLAS));
    mHighlight->setTouchable(false);
    mHighlight->setPosition(mBase->x() + (mBase->width() - mHighlight->width()) * 0.5f,
                            mBase->y() + (mBase->height() - mHighlight->height()) * 0.5f);
    addChild(mHighlight);
}

void SetListing::addGrayScale() { setAlpha(GREYED_ALPHA); }
