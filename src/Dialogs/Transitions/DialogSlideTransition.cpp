/*
 * Slides a dialog from one full stage length away to position 0 along one axis, using a tween on
 * the shared juggler. A run ends either through the tween's completion, which reports to the base
 * class, or through killTransition(), which stops the tween and puts the dialog at its end
 * position at once.
 */
#include "Dialogs/Transitions/DialogSlideTransition.h"

#include "Dialogs/Dialog.h"
#include "Scenes/ScreenContext.h"

#include "platform/display/DisplayHost.h"

DialogSlideTransition::DialogSlideTransition(std::string axis, double duration, bool fromNegative, double delay,
                                             std::string ease)
    : mAxis(std::move(axis)), mDuration(duration), mFromNegative(fromNegative), mDelay(delay), mEase(std::move(ease))
{
}

void DialogSlideTransition::startTransition(const std::shared_ptr<Dialog>& dialog, Completion onCompleted)
{
    DialogTransition::startTransition(dialog, std::move(onCompleted));

    // Any axis other than "x" is treated as vertical.
    const bool horizontal = mAxis == "x";
    // With a stage 480 high, the dialog starts at y = 480, or at -480 with mFromNegative, and
    // moves to 0.
    const float distance = static_cast<float>(horizontal ? ScreenContext::stageWidth() : ScreenContext::stageHeight());
    Dialog* target = dialog.get();
    if (horizontal)
        target->setX(mFromNegative ? -distance : distance);
    else
        target->setY(mFromNegative ? -distance : distance);

    mTween = std::make_shared<animation::Tween>(dialog, mDuration, mEase);
    if (horizontal)
        mTween->animate([target] { return target->x(); }, [target](double v) { target->setX(static_cast<float>(v)); },
                        0);
    else
        mTween->animate([target] { return target->y(); }, [target](double v) { target->setY(static_cast<float>(v)); },
                        0);
    mTween->setDelay(mDelay);
    // The transition owns the tween, so a strong pointer in the tween's callback would form a
    // cycle that keeps both alive.
    const std::weak_ptr<DialogTransition> weak = weak_from_this();
    mTween->onComplete([weak] {
        if (const std::shared_ptr<DialogTransition> self = weak.lock()) {
            auto* slide = static_cast<DialogSlideTransition*>(self.get());
            slide->mTween.reset();
            slide->transitionOnCompleted();
        }
    });
    display::DisplayHost::sharedJuggler().add(mTween);
}

void DialogSlideTransition::killTransition()
{
    // Holds a reference until the function returns, so the object outlives any others dropped on
    // the way. Locking the weak pointer gives null, not an exception, if no shared pointer owns
    // it.
    const std::shared_ptr<DialogTransition> keepAlive = weak_from_this().lock();
    const std::shared_ptr<Dialog> dialog = mDialog.lock();
    if (dialog)
        dialog->dialogTransitionEnding();
    if (mTween) {
        mTween->cancel();
        display::DisplayHost::sharedJuggler().remove(mTween.get());
        mTween.reset();
    }
    // Set after the tween is stopped, so that no later step moves the dialog away from 0.
    if (dialog) {
        if (mAxis == "x")
            dialog->setX(0);
        else
            dialog->setY(0);
    }
    release();
}
