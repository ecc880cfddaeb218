#pragma once

#include "Dialogs/MessageDialog.h"

#include <functional>
#include <memory>
#include <string>

/// A question with Yes and No: the message (shrunk to fit its box) over the inset, Yes right
/// of the frame's centre line and No left of it. Shown darkened on layer 3. The answer function
/// gets true for Yes, false for No and for the back key.
class ConfirmDialog : public MessageDialog {
public:
    /// The restore id of the inset texture.
    static inline const std::string INSET_RESTORE_ID = "ConfirmInset";

    /// Builds the box at once; `onCompleteCallback` (may be empty) gets the answer.
    explicit ConfirmDialog(const std::string& message, std::function<void(bool)> onCompleteCallback = nullptr);

    /// The Yes button.
    const std::shared_ptr<S_UIButton>& confirmButton() const { return mConfirmBtn; }
    /// The No button.
    const std::shared_ptr<S_UIButton>& cancelButton() const { return mCancelBtn; }
    void destroy() override;

private:
    void respond(bool value);

    std::shared_ptr<S_UIButton> mConfirmBtn;
    std::shared_ptr<S_UIButton> mCancelBtn;
    std::function<void(bool)> mCallback;
};
