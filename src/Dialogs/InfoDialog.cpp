/*
 * Gives `OkayDialog` a blue button that carries its own text label, placed 20 above the frame's
 * bottom.
 */
#include "Dialogs/InfoDialog.h"

#include "Dialogs/DialogArt.h"

namespace {

OkayDialog::Button blueOkayButton()
{
    S_UIButton::TextArgs label;
    label.pLeft = 10;
    label.pTop = 5;
    label.pRight = 10;
    label.pBottom = 25;
    label.text = InfoDialog::OKAY_LABEL;
    label.font = DialogArt::FONT;
    label.fontSize = 60;
    label.color = 0xFFFFFF;
    label.bold = true;
    // The values follow the field order of `Button`: up picture, down picture, label, bottom
    // margin.
    return {"BlueBtn", "BlueBtnSelected", label, 20};
}

} // namespace

InfoDialog::InfoDialog(const std::string& message, std::function<void()> onCompleteCallback)
    : OkayDialog(this, message, INSET_RESTORE_ID, blueOkayButton(), std::move(onCompleteCallback))
{
}
