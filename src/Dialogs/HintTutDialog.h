#pragma once

#include "Dialogs/TutorialDialog.h"

#include <functional>

/// The hint tutorial: three pictures on the sets panel under the game header, an arrow pointing
/// up at the header's hint button, and a Continue button. The level screen shows it (darkened,
/// layer 3) after a wrong full board until the record says it was seen.
class HintTutDialog : public TutorialDialog {
public:
    /// Builds the dialog at once; `onCompleteCallback` (may be empty) runs when it closes.
    explicit HintTutDialog(std::function<void()> onCompleteCallback = nullptr);

private:
    void complete() override;

    std::function<void()> mCallback;
};
