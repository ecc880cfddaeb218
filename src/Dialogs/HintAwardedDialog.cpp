/*
 * Joins the count and the suffix, so 3 reads "3 Hints!".
 */
#include "Dialogs/HintAwardedDialog.h"

HintAwardedDialog::HintAwardedDialog(int hintCount)
    : RewardToast(this, {"achievementHints", std::to_string(hintCount) + HINTS_SUFFIX, 90, 93, 440, 50, 0.7, 2.6, 0.5})
{
}
