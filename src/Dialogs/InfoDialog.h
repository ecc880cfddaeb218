#pragma once

#include "Dialogs/OkayDialog.h"

#include <functional>
#include <string>

/// A notice: the message over the inset and one blue button labelled "Okay". Shown darkened on
/// layer 4; Okay and the back key close it.
class InfoDialog : public OkayDialog {
public:
    /// The restore id of the inset texture.
    static inline const std::string INSET_RESTORE_ID = "InfoInset";
    /// The button's label.
    static inline const std::string OKAY_LABEL = "Okay";

    /// Builds the box at once; `onCompleteCallback` (may be empty) runs when it is answered.
    explicit InfoDialog(const std::string& message, std::function<void()> onCompleteCallback = nullptr);
};
