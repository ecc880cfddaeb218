/*
 * Places the panel from the height of the game header, describes its arrow, pictures and button in
 * a `Layout`, and lets the base build it. Closing only calls the stored function.
 */
#include "Dialogs/HintTutDialog.h"

#include "Dialogs/DialogArt.h"
#include "TalvoroGame.h"
#include "UI/GameUI.h"

namespace {

constexpr const char* GAME_ATLAS = "Game_Layer";

// Panel and button come from this atlas; the arrow goes through `DialogArt::picture` without an
// atlas name.
display::TexturePtr gamePicture(const std::string& name) { return DialogArt::picture(name, GAME_ATLAS); }

} // namespace

HintTutDialog::HintTutDialog(std::function<void()> onCompleteCallback)
    : TutorialDialog(this), mCallback(std::move(onCompleteCallback))
{
    S_UIButton::StateArgs states;
    states.down = gamePicture("ContinueBtnSelected");
    const GameUI* ui = TalvoroGame::ui();

    Layout layout;
    layout.popup = gamePicture("bgSets");
    layout.popupScaleX = 1.03f;
    layout.popupScaleY = 0.91f;
    // Without a UI the header counts as 0 high, so the panel stands at y 38.
    layout.popupY = (ui ? ui->gamesHeaderHeight() : 0) + 38;
    // The arrow's tip reaches up to the game header's hint button.
    layout.arrow = DialogArt::picture("arrow");
    layout.arrowCentreX = 509;
    layout.top = "HintPopupTop";
    layout.middle = "HintPopupMiddle";
    layout.bottom = "HintPopupBottom";
    layout.topOffset = -20;
    layout.topGap = 30;
    layout.middleGap = 20;
    layout.button = std::make_shared<S_UIButton>(gamePicture("ContinueBtn"), states);
    layout.buttonScale = 0.7f;
    layout.buttonBottomGap = 20;
    build(std::move(layout));
}

void HintTutDialog::complete()
{
    // Runs a copy, which outlives `mCallback` should the call end the dialog.
    if (const std::function<void()> callback = mCallback)
        callback();
}
