#pragma once

#include "Dialogs/TutorialDialog.h"

#include <functional>

/// The first-play tutorial: three pictures that explain the game on the dialog frame, centred on
/// the stage, and a "PLAY" button. The level screen shows it (darkened, layer 3) when the first
/// level ever has slid in and starts the level when it closes. Closing it the first time logs
/// "onboard_tutorial_close" once per player record.
class HelpTutDialog : public TutorialDialog {
public:
    /// The button's label.
    static inline const std::string PLAY_LABEL = "PLAY";
    /// The one-shot event (and record flag) of the first close.
    static inline const std::string CLOSE_EVENT = "onboard_tutorial_close";

    /// Builds the dialog at once; `onCompleteCallback` (may be empty) gets true when it closes.
    explicit HelpTutDialog(std::function<void(bool)> onCompleteCallback = nullptr);

private:
    void complete() override;

    std::function<void(bool)> mCallback;
};
