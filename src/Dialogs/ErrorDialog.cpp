/*
 * Passes `OkayDialog` a button without a label, standing 30 above the frame's bottom.
 */
#include "Dialogs/ErrorDialog.h"

ErrorDialog::ErrorDialog(const std::string& message, std::function<void()> onCompleteCallback)
    : OkayDialog(this, message, INSET_RESTORE_ID, Button{"btnOkay", "btnOkaySelected", std::nullopt, 30},
                 std::move(onCompleteCallback))
{
}
