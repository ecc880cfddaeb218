#pragma once

#include "Dialogs/MessageDialog.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

/// A message with one Okay button centred along the frame's bottom: what `ErrorDialog` and
/// `InfoDialog` are, each with its own button. Okay and the back key close it.
class OkayDialog : public MessageDialog {
public:
    /// The button of one kind of box.
    struct Button {
        std::string up;
        std::string down;
        std::optional<S_UIButton::TextArgs> label;
        /// Gap between the button's bottom and the frame's.
        float bottomMargin = 0;
    };

    /// The Okay button.
    const std::shared_ptr<S_UIButton>& okButton() const { return mOkBtn; }
    void destroy() override;

protected:
    /// Builds the box at once for the dialog `self` (the subclass under construction);
    /// `onCompleteCallback` (may be empty) runs when it is answered.
    OkayDialog(const Dialog* self, const std::string& message, std::string insetRestoreId, const Button& button,
               std::function<void()> onCompleteCallback);

private:
    std::shared_ptr<S_UIButton> mOkBtn;
    std::function<void()> mCallback;
};
