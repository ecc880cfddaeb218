#include "Dialogs/InfoDialog.h"

#include "Dialogs/DialogArt.h"

InfoDialog::InfoDialog(const std::string& message, std::function<void()> onCompleteCallback)
    : MessageDialog(this, message, INSET_RESTORE_ID, false), mCallback(std::move(onCompleteCallback))
{
    S_UIButton::TextArgs label;
    label.pLeft = 10;
    label.pTop = 5;
    label.pRight = 10;
    label.pBottom = 25;
    label.text = OKAY_LABEL;
    label.font = DialogArt::FONT;
    label.fontSize = 60;
    label.color = 0xFFFFFF;
    label.bold = true;
    const float frameWidth = mPopUp->width();
    auto okay = [this] {
        // A copy: the answer function may end the box's life while it runs.
        if (const std::function<void()> callback = mCallback)
            callback();
    };
    mOkBtn = addAnswerButton(
        "BlueBtn", "BlueBtnSelected", label,
        [frameWidth](float buttonWidth) { return frameWidth / 2 - buttonWidth / 2; }, 20, okay);
    setDeclineAnswer(okay);
}

void InfoDialog::destroy()
{
    mOkBtn.reset();
    mCallback = nullptr;
    MessageDialog::destroy();
}
