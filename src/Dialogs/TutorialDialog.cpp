#include "Dialogs/TutorialDialog.h"

#include "Dialogs/DialogArt.h"
#include "Dialogs/DialogManager.h"
#include "TalvoroGame.h"

#include "platform/assets/AssetManager.h"

#include <stdexcept>

display::TexturePtr tutorialPicture(const std::string& name)
{
    assets::AssetManager* manager = TalvoroGame::assets();
    if (!manager || !manager->hasTexture(name))
        throw std::out_of_range("Missing tutorial picture: " + name);
    return manager->getTexture(name);
}

TutorialDialog::TutorialDialog(const Dialog* self) : Dialog(self) {}

void TutorialDialog::build(Layout layout)
{
    const auto stageWidth = static_cast<float>(TalvoroGame::stageWidth());
    const auto stageHeight = static_cast<float>(TalvoroGame::stageHeight());

    mPopup = std::make_shared<display::Image>(std::move(layout.popup));
    mPopup->setScaleX(layout.popupScaleX);
    mPopup->setScaleY(layout.popupScaleY);
    const float popupX = stageWidth * 0.5f - mPopup->width() * 0.5f;
    const float popupY = layout.popupY ? *layout.popupY : stageHeight * 0.5f - mPopup->height() * 0.5f;
    mPopup->setPosition(popupX, popupY);
    mPopup->setTouchable(false);
    addChild(mPopup);

    if (layout.arrow) {
        mArrow = std::make_shared<display::Image>(std::move(layout.arrow));
        mArrow->setPosition(popupX + layout.arrowCentreX - mArrow->width() * 0.5f, popupY - mArrow->height() + 3);
        mArrow->setTouchable(false);
        addChild(mArrow);
    }

    const auto centredAcross = [&](const display::DisplayObject& part) {
        return popupX + mPopup->width() * 0.5f - part.width() * 0.5f;
    };
    const auto addPicture = [&](const std::string& name, float y) {
        auto picture = std::make_shared<display::Image>(tutorialPicture(name));
        picture->setPosition(centredAcross(*picture), y);
        picture->setTouchable(layout.picturesTouchable);
        addChild(picture);
        return picture;
    };
    mTop = addPicture(layout.top, popupY + layout.topOffset);
    mMiddle = addPicture(layout.middle, mTop->y() + mTop->height() + layout.topGap);
    mBottom = addPicture(layout.bottom, mMiddle->y() + mMiddle->height() + layout.middleGap);

    mButton = std::move(layout.button);
    mButton->setScale(layout.buttonScale);
    mButton->setPosition(centredAcross(*mButton),
                         popupY + mPopup->height() - mButton->height() - layout.buttonBottomGap);
    mButton->addEventListener(display::Event::TRIGGERED, [this](display::Event&) { close(); });
    addChild(mButton);
}

void TutorialDialog::close()
{
    // A second tap or key delivered in the same frame finds the dialog already closing.
    if (mClosed)
        return;
    mClosed = true;
    DialogArt::playMenuSound();
    complete();
    if (DialogManager* manager = dialogManager())
        manager->removeDialog(this);
}

void TutorialDialog::backButtonHandler()
{
    const DialogManager* manager = dialogManager();
    if (manager && manager->isTransitioning())
        return;
    close();
}

void TutorialDialog::destroy()
{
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
