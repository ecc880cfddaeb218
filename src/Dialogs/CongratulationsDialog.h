#pragma once

#include "Dialogs/RewardToast.h"

#include <string>

/// The toast of a completed set or a newly opened page, showing the given text ("You Completed
/// A Set!", "You Unlocked A New Page!") on the picture "achievementSetComplete": 0.7 s up, 2.5 s
/// shown, 0.7 s down. Shown on layer 3 without darkening.
class CongratulationsDialog : public RewardToast {
public:
    explicit CongratulationsDialog(const std::string& text);
};
