#pragma once

#include "Dialogs/RewardToast.h"

#include <string>

/// The toast of awarded hints: the number followed by " Hints!" on the picture
/// "achievementHints": 0.7 s up, 2.6 s shown, 0.5 s down. Shown on layer 3 without darkening.
class HintAwardedDialog : public RewardToast {
public:
    /// What follows the number.
    static inline const std::string HINTS_SUFFIX = " Hints!";

    explicit HintAwardedDialog(int hintCount);
};
