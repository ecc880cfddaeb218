#pragma once

#include "Dialogs/OkayDialog.h"

#include <functional>
#include <string>

/// A failure told to the player: the message over the inset and one Okay button. Shown
/// darkened on layer 4, above whatever layer 3 shows; Okay and the back key close it.
class ErrorDialog : public OkayDialog {
public:
    /// The restore id of the inset texture.
    static inline const std::string INSET_RESTORE_ID = "ErrorInset";

    /// Builds the box at once; `onCompleteCallback` (may be empty) runs when it is answered.
    explicit ErrorDialog(const std::string& message, std::function<void()> onCompleteCallback = nullptr);
};
