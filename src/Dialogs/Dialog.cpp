#include "Dialogs/Dialog.h"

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
    // A running transition keeps the dialog alive until it ends, and the manager keeps the
    // transition; letting go of it here means the two never hold each other.
    mTransition.reset();
}

void Dialog::setTransition(std::shared_ptr<DialogTransition> transition)
{
    mTransition = std::move(transition);
}

void Dialog::backButtonHandler() {}

void Dialog::onShow() {}

void Dialog::onRemove() {}

void Dialog::dialogTransitionStarting() {}

void Dialog::dialogTransitionEnding() {}
