/*
 * Lays out a popup with three stacked pictures, an optional arrow and a button, and closes it on
 * the button or the back key. The layout runs from the popup outwards: each part is placed from
 * the measured size of one placed before it, so the order of the steps matters. Both ways of
 * closing meet in one method that goes through closeOnce.
 */
#include "Dialogs/TutorialDialog.h"

#include "Dialogs/DialogArt.h"
#include "Pictures.h"
#include "TalvoroGame.h"

TutorialDialog::TutorialDialog(const Dialog* self) : Dialog(self) {}

void TutorialDialog::build(Layout layout)
{
    const auto stageWidth = static_cast<float>(TalvoroGame::stageWidth());
    const auto stageHeight = static_cast<float>(TalvoroGame::stageHeight());

    mPopup = std::make_shared<display::Image>(std::move(layout.popup));
    // Scaled before anything reads width or height, since these feed the positions below. On a
    // stage 640 wide, a popup 400 wide gets x = 320 - 200 = 120.
    mPopup->setScaleX(layout.popupScaleX);
    mPopup->setScaleY(layout.popupScaleY);
    const float popupX = stageWidth * 0.5f - mPopup->width() * 0.5f;
    const float popupY = layout.popupY ? *layout.popupY : stageHeight * 0.5f - mPopup->height() * 0.5f;
    mPopup->setPosition(popupX, popupY);
    mPopup->setTouchable(false);
    addChild(mPopup);

    if (layout.arrow) {
        mArrow = std::make_shared<display::Image>(std::move(layout.arrow));
        // The arrow overlaps the popup's top edge by 3: 40 high over a popup at y 100, it sits at
        // 63 and ends at 103.
        mArrow->setPosition(popupX + layout.arrowCentreX - mArrow->width() * 0.5f, popupY - mArrow->height() + 3);
        mArrow->setTouchable(false);
        addChild(mArrow);
    }

    const auto centredAcross = [&](const display::DisplayObject& part) {
        return popupX + mPopup->width() * 0.5f - part.width() * 0.5f;
    };
    const auto addPicture = [&](const std::string& name, float y) {
        auto picture = std::make_shared<display::Image>(Pictures::requireAny(name));
        picture->setPosition(centredAcross(*picture), y);
        picture->setTouchable(layout.picturesTouchable);
        addChild(picture);
        return picture;
    };
    mTop = addPicture(layout.top, popupY + layout.topOffset);
    mMiddle = addPicture(layout.middle, mTop->y() + mTop->height() + layout.topGap);
    mBottom = addPicture(layout.bottom, mMiddle->y() + mMiddle->height() + layout.middleGap);

    mButton = std::move(layout.button);
    // The scale must come before the position, which uses the button's scaled size.
    mButton->setScale(layout.buttonScale);
    mButton->setPosition(centredAcross(*mButton),
                         popupY + mPopup->height() - mButton->height() - layout.buttonBottomGap);
    mButton->addEventListener(display::Event::TRIGGERED, [this](display::Event&) { close(); });
    addChild(mButton);
}

void TutorialDialog::close()
{
    closeOnce([this] {
        DialogArt::playMenuSound();
        complete();
    });
}

void TutorialDialog::backButtonHandler()
{
    if (backKeyAllowed())
        close();
}

void TutorialDialog::destroy()
{
    // The list holds its own handles, so each part lives through its removal; the arrow may be
    // null.
    for (display::DisplayObjectPtr part :
         {display::DisplayObjectPtr(mTop), display::DisplayObjectPtr(mMiddle), display::DisplayObjectPtr(mBottom),
          display::DisplayObjectPtr(mButton), display::DisplayObjectPtr(mArrow), display::DisplayObjectPtr(mPopup)})
        if (part)
            part->removeFromParent(true);
    mTop.reset();
    mMiddle.reset();
    mBottom.reset();
    mButton.reset();
    mArrow.reset();
    mPopup.reset();
    Dialog::destroy();
}
