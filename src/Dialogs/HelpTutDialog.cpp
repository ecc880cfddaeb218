/*
 * Fills a `Layout` with pictures, gaps and a labelled button and hands it to the base's `build`;
 * the close then logs its one-shot event and calls the stored function with true.
 */
#include "Dialogs/HelpTutDialog.h"

#include "Dialogs/DialogArt.h"
#include "TalvoroGame.h"

HelpTutDialog::HelpTutDialog(std::function<void(bool)> onCompleteCallback)
    : TutorialDialog(this), mCallback(std::move(onCompleteCallback))
{
    S_UIButton::TextArgs label;
    label.pLeft = 10;
    label.pTop = 5;
    label.pRight = 10;
    label.pBottom = 25;
    label.text = PLAY_LABEL;
    label.font = DialogArt::FONT;
    label.fontSize = 72;
    label.color = 0xFFFFFF;
    label.bold = true;
    S_UIButton::StateArgs states;
    states.down = DialogArt::picture("BlueBtnSelected");

    Layout layout;
    layout.popup = DialogArt::picture("DialogBackground");
    layout.popupScaleX = 1;
    layout.popupScaleY = 1.4f;
    layout.top = "tutorialPanel1Top";
    layout.middle = "tutorialPanel1Middle";
    layout.bottom = "tutorialPanel1Bottom";
    layout.topOffset = 39;
    layout.topGap = 40;
    layout.middleGap = 40;
    layout.picturesTouchable = false;
    layout.button = std::make_shared<S_UIButton>(DialogArt::picture("BlueBtn"), states, label);
    layout.buttonScale = 0.8f;
    layout.buttonBottomGap = 25;
    // `layout` is moved away here, so every field has to be set before this call.
    build(std::move(layout));
}

void HelpTutDialog::complete()
{
    // Logged, flagged and saved only the first time for this player record.
    TalvoroGame::logOneShotEvent(CLOSE_EVENT);
    // The local copy keeps the function alive while it runs, even if the call clears `mCallback`
    // or ends the dialog.
    if (const std::function<void(bool)> callback = mCallback)
        callback(true);
}
