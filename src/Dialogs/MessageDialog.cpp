/*
 * Builds the frame first and places the inset, the message and the answer buttons relative to it.
 * A button tap and the back key both end in `answer`, which goes through `closeOnce`, so whichever
 * comes first wins. The inset texture is drawn in memory, and its lifetime is tied to a
 * registration that `destroy` takes back.
 */
#include "Dialogs/MessageDialog.h"

#include "Dialogs/DialogArt.h"
#include "TalvoroGame.h"
#include "Utils/ContextSaver.h"

#include "platform/display/PixelImage.h"

MessageDialog::MessageDialog(const Dialog* self, const std::string& message, std::string insetRestoreId,
                             bool shrinkMessage)
    : Dialog(self), mInsetRestoreId(std::move(insetRestoreId))
{
    const auto stageWidth = static_cast<float>(TalvoroGame::stageWidth());
    const auto stageHeight = static_cast<float>(TalvoroGame::stageHeight());

    mPopUp = std::make_shared<display::Image>(DialogArt::picture("DialogBackground"));
    mPopUp->setPosition(stageWidth / 2 - mPopUp->width() / 2, stageHeight / 2 - mPopUp->height() / 2);
    mPopUp->setTouchable(false);
    addChild(mPopUp);

    // Drawn in memory because the pixels are needed twice: for the texture now and for restoring
    // it later.
    display::PixelImage pixels(INSET_WIDTH, INSET_HEIGHT);
    pixels.fillRoundedRect(0, 0, INSET_WIDTH, INSET_HEIGHT, INSET_CORNER, INSET_CORNER, 0x000000, 1);
    mInsetTexture = display::Texture::fromPixels(pixels, 1);
    // Comes after `fromPixels`, since the pixels are moved into the registry here and `pixels`
    // must not be read afterwards.
    if (ContextSaver* saver = TalvoroGame::contextSaver())
        saver->setBitmapDataRestore(mInsetTexture, mInsetRestoreId, std::move(pixels));

    mPopUpInset = std::make_shared<display::Image>(mInsetTexture);
    // Centred on the frame: with the frame at x 20 and 600 wide, x is 20 + 300 - 250 = 70.
    mPopUpInset->setPosition(mPopUp->x() + mPopUp->width() / 2 - INSET_WIDTH / 2.0f, mPopUp->y() + 30);
    mPopUpInset->setTouchable(false);
    addChild(mPopUpInset);

    mMessageText = DialogArt::text(mPopUp->x() + 37, mPopUp->y() + 29, MESSAGE_WIDTH, MESSAGE_HEIGHT, message,
                                   MESSAGE_FONT_SIZE, shrinkMessage);
    addChild(mMessageText);
}

std::shared_ptr<S_UIButton> MessageDialog::addAnswerButton(const std::string& up, const std::string& down,
                                                           const std::optional<S_UIButton::TextArgs>& label,
                                                           const std::function<float(float)>& frameOffsetX,
                                                           float bottomMargin, std::function<void()> onAnswer)
{
    S_UIButton::StateArgs states;
    states.down = DialogArt::picture(down);
    auto button = std::make_shared<S_UIButton>(DialogArt::picture(up), states, label);
    // The offset is asked for only now because it depends on the finished button's width. With the
    // frame's bottom at 700, a button 90 high and a margin of 30, y is 580.
    button->setPosition(mPopUp->x() + frameOffsetX(button->width()),
                        mPopUp->y() + mPopUp->height() - button->height() - bottomMargin);
    button->addEventListener(display::Event::TRIGGERED,
                             [this, onAnswer = std::move(onAnswer)](display::Event&) { answer(onAnswer); });
    addChild(button);
    mButtons.push_back(button);
    return button;
}

void MessageDialog::answer(const std::function<void()>& callAnswerFunction)
{
    // The answer function is captured by reference, so `closeOnce` has to run this lambda before
    // `answer` returns.
    closeOnce([&callAnswerFunction] {
        DialogArt::playMenuSound();
        if (callAnswerFunction)
            callAnswerFunction();
    });
}

void MessageDialog::backButtonHandler()
{
    // Without a declining answer the key still closes the box, with the sound alone.
    if (backKeyAllowed())
        answer(mDeclineAnswer);
}

void MessageDialog::destroy()
{
    for (const std::shared_ptr<S_UIButton>& button : mButtons)
        button->removeFromParent(true);
    mButtons.clear();
    // The stored answer may capture the box itself, so it is dropped along with the buttons.
    mDeclineAnswer = nullptr;
    for (display::DisplayObjectPtr part : {display::DisplayObjectPtr(mMessageText),
                                           display::DisplayObjectPtr(mPopUpInset), display::DisplayObjectPtr(mPopUp)})
        if (part)
            part->removeFromParent(true);
    // The image that draws the texture has been released above, so nothing in the box shows it any
    // more when it goes.
    if (mInsetTexture) {
        if (ContextSaver* saver = TalvoroGame::contextSaver())
            saver->clearBitmapDataRestore(mInsetRestoreId, mInsetTexture);
        // The registry releases it at its last registration; without one (or with restoration
        // off) it is released here. A second dispose does nothing.
        mInsetTexture->dispose();
        mInsetTexture.reset();
    }
    Dialog::destroy();
}
