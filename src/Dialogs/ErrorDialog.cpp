#include "Dialogs/ErrorDialog.h"

ErrorDialog::ErrorDialog(const std::string& message, std::function<void()> onCompleteCallback)
    : MessageDialog(this, message, INSET_RESTORE_ID, false), mCallback(std::move(onCompleteCallback))
{
    const float frameWidth = mPopUp->width();
    auto okay = [this] {
        // A copy: the answer function may end the box's life while it runs.
        if (const std::function<void()> callback = mCallback)
            callback();
    };
    mOkBtn = addAnswerButton(
        "btnOkay", "btnOkaySelected", std::nullopt,
        [frameWidth](float buttonWidth) { return frameWidth / 2 - buttonWidth / 2; }, 30, okay);
    setDeclineAnswer(okay);
}

void ErrorDialog::destroy()
{
    mOkBtn.reset();
    mCallback = nullptr;
    MessageDialog::destroy();
}
