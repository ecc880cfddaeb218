#include "Dialogs/Dialog.h"

#include "Dialogs/DialogManager.h"
#include "Dialogs/Transitions/DialogTransition.h"

#include <stdexcept>

Dialog::Dialog(const Dialog* self)
{
    if (self != this)
        throw std::logic_error(ABSTRACT_CLASS_ERROR);
}

Dialog::~Dialog() = default;

void Dialog::destroy()
{
    mDialogManager = nullptr;
    // A transition that still runs is the manager's to finish; the dialog is done with it.
    mTransition.reset();
}

void Dialog::setTransition(std::shared_ptr<DialogTransition> transition) { mTransition = std::move(transition); }

bool Dialog::closeOnce(const std::function<void()>& beforeRemoval)
{
    if (mClosed)
        return false;
    mClosed = true;
    // What runs here may replace the scene below; the dialog is still shown meanwhile and is
    // removed normally afterwards.
    if (beforeRemoval)
        beforeRemoval();
    if (DialogManager* manager = dialogManager())
        manager->removeDialog(this);
    return true;
}

bool Dialog::backKeyAllowed() const { return !(mDialogManager && mDialogManager->isTransitioning()); }

void Dialog::backButtonHandler() {}

void Dialog::onShow() {}

void Dialog::onRemove() {}

void Dialog::dialogTransitionStarting() {}

void Dialog::dialogTransitionEnding() {}
