/*
 * Passes RewardToast fixed settings, leaving only the text to the caller.
 */
#include "Dialogs/CongratulationsDialog.h"

CongratulationsDialog::CongratulationsDialog(const std::string& text)
    : RewardToast(this, {"achievementSetComplete", text, 132, 78, 356, 60, 0.7, 2.5, 0.7})
{
}
