/*
 * Holds a dialog weakly and its completion strongly between start and end, then clears both before
 * passing the dialog to the completion.
 */
#include "Dialogs/Transitions/DialogTransition.h"

#include "Dialogs/Dialog.h"

#include <stdexcept>

void DialogTransition::startTransition(const std::shared_ptr<Dialog>& dialog, Completion onCompleted)
{
    mDialog = dialog;
    mOnCompleted = std::move(onCompleted);
}

void DialogTransition::killTransition() { throw std::logic_error(KILL_NOT_OVERRIDDEN_ERROR); }

void DialogTransition::transitionOnUpdate() {}

void DialogTransition::transitionOnCompleted()
{
    // The completion may drop the last other handle on this transition.
    const std::shared_ptr<DialogTransition> keepAlive = weak_from_this().lock();
    // Both are taken into locals and released first, so a completion that starts this transition
    // again keeps its new state.
    const Completion completion = std::move(mOnCompleted);
    const std::shared_ptr<Dialog> dialog = mDialog.lock();
    release();
    if (completion)
        completion(dialog);
}

void DialogTransition::release()
{
    mOnCompleted = nullptr;
    mDialog.reset();
}
