#include "Dialogs/ConfirmDialog.h"

ConfirmDialog::ConfirmDialog(const std::string& message, std::function<void(bool)> onCompleteCallback)
    : MessageDialog(this, message, INSET_RESTORE_ID, true), mCallback(std::move(onCompleteCallback))
{
    // Yes stands 50 right of the frame's centre line, No 40 left of it.
    const float centre = mPopUp->width() / 2;
    mConfirmBtn = addAnswerButton(
        "btnYes", "btnYesSelected", std::nullopt, [centre](float) { return centre + 50; }, 20,
        [this] { respond(true); });
    mCancelBtn = addAnswerButton(
        "btnNo", "btnNoSelected", std::nullopt, [centre](float buttonWidth) { return centre - buttonWidth - 40; }, 20,
        [this] { respond(false); });
    setDeclineAnswer([this] { respond(false); });
}

void ConfirmDialog::respond(bool value)
{
    // A copy: the answer function may end the box's life while it runs.
    if (const std::function<void(bool)> callback = mCallback)
        callback(value);
}

void ConfirmDialog::destroy()
{
    mConfirmBtn.reset();
    mCancelBtn.reset();
    mCallback = nullptr;
    MessageDialog::destroy();
}
