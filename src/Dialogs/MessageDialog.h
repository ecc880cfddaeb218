#pragma once

#include "Dialogs/Dialog.h"
#include "UI/widgets/S_UIButton.h"

#include "platform/display/Image.h"
#include "platform/display/TextField.h"
#include "platform/display/Texture.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

/// The layout the three message boxes share (`ErrorDialog`, `InfoDialog`, `ConfirmDialog`): the
/// frame "DialogBackground" centred on the stage, a black rounded inset drawn at run time, the
/// message in white over it, and the answer buttons that each box adds along the frame's bottom.
///
/// The inset texture belongs to the box: it is registered with the texture restoration registry
/// under the box's restore id, so it comes back after a lost GPU context, and released exactly
/// once when the box is destroyed.
///
/// Answering follows the close convention: "menu_sound" at 0.75, the answer function while the
/// box is still shown, then the removal through the manager, which destroys the box. A box
/// answers once: a second button or a back key arriving in the same frame does nothing.
class MessageDialog : public Dialog {
public:
    /// The inset: a picture of this size in pixels (and stage units), corners rounded by
    /// ellipses of this size.
    static constexpr int INSET_WIDTH = 500;
    static constexpr int INSET_HEIGHT = 380;
    static constexpr float INSET_CORNER = 24;
    /// The message's box and font size.
    static constexpr float MESSAGE_WIDTH = 470;
    static constexpr float MESSAGE_HEIGHT = 380;
    static constexpr float MESSAGE_FONT_SIZE = 42;

    /// The back key: when the manager runs no dialog transition, the declining answer (Okay, or
    /// No); otherwise nothing.
    void backButtonHandler() override;
    /// Releases the buttons, the message, the inset and the frame, and the inset texture with
    /// its restore registration; then the base.
    void destroy() override;

    /// The frame.
    const display::ImagePtr& popUp() const { return mPopUp; }
    /// The inset.
    const display::ImagePtr& popUpInset() const { return mPopUpInset; }
    /// The message.
    const display::TextFieldPtr& messageText() const { return mMessageText; }
    /// The id the inset texture is registered under.
    const std::string& insetRestoreId() const { return mInsetRestoreId; }
    /// Whether the box has answered (a button or the back key).
    bool hasAnswered() const { return isClosed(); }

protected:
    /// Builds the frame, the inset and the message for the dialog `self` (the subclass under
    /// construction). `shrinkMessage` makes the font smaller until the message fits its box.
    MessageDialog(const Dialog* self, const std::string& message, std::string insetRestoreId, bool shrinkMessage);

    /// Adds an answer button of the picture `up` (pressed: `down`) at x = frame x +
    /// `frameOffsetX(button width)` and y = frame bottom - button height - `bottomMargin`; a tap
    /// answers with `onAnswer` (which calls the box's answer function, if any).
    std::shared_ptr<S_UIButton> addAnswerButton(const std::string& up, const std::string& down,
                                                const std::optional<S_UIButton::TextArgs>& label,
                                                const std::function<float(float buttonWidth)>& frameOffsetX,
                                                float bottomMargin, std::function<void()> onAnswer);
    /// Answers once: the sound, `callAnswerFunction`, then the removal.
    void answer(const std::function<void()>& callAnswerFunction);
    /// What the back key answers with (the Okay or the No button's answer).
    void setDeclineAnswer(std::function<void()> onAnswer) { mDeclineAnswer = std::move(onAnswer); }

    display::ImagePtr mPopUp;
    display::ImagePtr mPopUpInset;
    display::TextFieldPtr mMessageText;

private:
    std::string mInsetRestoreId;
    display::TexturePtr mInsetTexture;
    std::vector<std::shared_ptr<S_UIButton>> mButtons;
    std::function<void()> mDeclineAnswer;
};
