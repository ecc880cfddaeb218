/*
 * Runs a toast as a chain of steps, each started by the end of the one before: `onShow` slides in,
 * `startWaiting` holds, `slideOut` slides back and `removeSelf` hands the toast to the manager.
 * One slide or one wait is pending at a time, and `mScope` can cancel either.
 */
#include "Dialogs/RewardToast.h"

#include "Dialogs/DialogArt.h"
#include "Dialogs/DialogManager.h"
#include "TalvoroGame.h"

#include "platform/display/DisplayHost.h"

RewardToast::RewardToast(const Dialog* self, Look look) : Dialog(self), mLook(std::move(look))
{
    const auto stageWidth = static_cast<float>(TalvoroGame::stageWidth());
    mPicture = std::make_shared<display::Image>(DialogArt::picture(mLook.picture));
    // Centred across the stage: 640 wide with a picture of 540 gives x 50. The picture stays at y
    // 0 because the slides move the whole toast.
    mPicture->setPosition(stageWidth * 0.5f - mPicture->width() * 0.5f, 0);
    addChild(mPicture);
    mText = DialogArt::text(mPicture->x() + mLook.textX, mPicture->y() + mLook.textY, mLook.textWidth, mLook.textHeight,
                            mLook.text, TEXT_FONT_SIZE, true, TEXT_COLOR);
    addChild(mText);

    setTouchable(false);
    mOffScreenY = static_cast<float>(TalvoroGame::stageHeight()) + 10;
    setY(mOffScreenY);
}

void RewardToast::onShow()
{
    // On a stage 960 high with a picture 200 high, the toast travels from y 970 to y 750.
    mOnScreenY = static_cast<float>(TalvoroGame::stageHeight()) - mPicture->height() - 10;
    setY(mOffScreenY);
    slideTo(mOnScreenY, mLook.slideIn, &RewardToast::startWaiting);
}

void RewardToast::slideTo(float y, double duration, void (RewardToast::*then)())
{
    // `weak_from_this` gives a handle only once a shared pointer owns the toast, which is why the
    // first slide starts in `onShow` and not in the constructor.
    mSlide = std::make_shared<animation::Tween>(weak_from_this().lock(), duration, SLIDE_EASING);
    mSlide->animate([this] { return this->y(); }, [this](double value) { setY(static_cast<float>(value)); }, y);
    // `then` runs last because `removeSelf` may end the toast's life.
    mSlide->onComplete([this, then] {
        display::DisplayHost::sharedJuggler().remove(mSlide.get());
        mSlide.reset();
        (this->*then)();
    });
    display::DisplayHost::sharedJuggler().add(mScope.add(mSlide));
}

void RewardToast::startWaiting()
{
    mDelayedCall = std::make_shared<animation::DelayedCall>(
        [this] {
            display::DisplayHost::sharedJuggler().remove(mDelayedCall.get());
            mDelayedCall.reset();
            slideOut();
        },
        mLook.shownFor);
    display::DisplayHost::sharedJuggler().add(mScope.add(mDelayedCall));
}

void RewardToast::slideOut() { slideTo(mOffScreenY, mLook.slideOut, &RewardToast::removeSelf); }

void RewardToast::removeSelf()
{
    // The manager lets go of the toast here; it is not touched afterwards.
    if (DialogManager* manager = dialogManager())
        manager->removeDialog(this);
}

void RewardToast::destroy()
{
    // Pending steps capture the toast and move it, so they are cancelled before its parts are
    // released.
    mScope.cancelAll();
    mSlide.reset();
    mDelayedCall.reset();
    if (mText)
        mText->removeFromParent(true);
    if (mPicture)
        mPicture->removeFromParent(true);
    Dialog::destroy();
}
