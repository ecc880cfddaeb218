/*
 * Adds one button to the message box and uses the same function for a tap and for the back key, so
 * both answer alike.
 */
#include "Dialogs/OkayDialog.h"

OkayDialog::OkayDialog(const Dialog* self, const std::string& message, std::string insetRestoreId, const Button& button,
                       std::function<void()> onCompleteCallback)
    : MessageDialog(self, message, std::move(insetRestoreId), false), mCallback(std::move(onCompleteCallback))
{
    const float frameWidth = mPopUp->width();
    auto okay = [this] {
        // A copy: the answer function may end the box's life while it runs.
        if (const std::function<void()> callback = mCallback)
            callback();
    };
    // Centres the button: a frame 600 wide and a button 200 wide give an offset of 200.
    mOkBtn = addAnswerButton(
        button.up, button.down, button.label,
        [frameWidth](float buttonWidth) { return frameWidth / 2 - buttonWidth / 2; }, button.bottomMargin, okay);
    setDeclineAnswer(okay);
}

void OkayDialog::destroy()
{
    // Only this handle is let go; the base still holds the button in its list and removes it from
    // the box.
    mOkBtn.reset();
    mCallback = nullptr;
    MessageDialog::destroy();
}
