/*
 * Shows a button as one image with an optional text field on top, and turns touches into states
 * and events. `onTouch` decides the state, `setCurrentState` stores it, and from it
 * `showStateTexture` and `stateColor` pick the picture and the text colour. `mTouchPointID` ties
 * the events of one press together, with -1 meaning that no press is tracked. The property setters
 * store their value first and pass it to the text field only if there is one, so they can be
 * called before any text exists.
 */
#include "UI/widgets/S_UIButton.h"

#include "platform/display/Event.h"
#include "platform/display/Stage.h"

#include <algorithm>
#include <stdexcept>

namespace {

// Shared by every button: a touch event is handled without allocating. Cleared before the
// button dispatches anything, so a handler that leads to another touch event finds it empty.
std::vector<const display::Touch*>& sharedTouches()
{
    static std::vector<const display::Touch*> touches;
    return touches;
}

display::HAlign toHAlign(const std::string& value)
{
    if (value == S_UIButton::HORIZONTAL_ALIGN_LEFT)
        return display::HAlign::Left;
    if (value == S_UIButton::HORIZONTAL_ALIGN_RIGHT)
        return display::HAlign::Right;
    // Any unknown string centres instead of failing, and `toVAlign` does the same.
    return display::HAlign::Center;
}

display::VAlign toVAlign(const std::string& value)
{
    if (value == S_UIButton::VERTICAL_ALIGN_TOP)
        return display::VAlign::Top;
    if (value == S_UIButton::VERTICAL_ALING_BOTTOM)
        return display::VAlign::Bottom;
    return display::VAlign::Center;
}

} // namespace

S_UIButton::S_UIButton(display::TexturePtr upTexture, const StateArgs& stateArgs,
                       const std::optional<TextArgs>& textArgs)
    : mUpTexture(std::move(upTexture)), mDownTexture(stateArgs.down), mHoverTexture(stateArgs.hover),
      mDisabledTexture(stateArgs.disabled), mOnTexture(stateArgs.on), mOffTexture(stateArgs.off)
{
    // Reads the member, because `upTexture` has already been moved from.
    mButton = std::make_shared<display::Image>(mUpTexture);
    // The scales are set before the text field is made, since its box is measured from this image.
    if (stateArgs.scaleX)
        mButton->setScaleX(*stateArgs.scaleX);
    if (stateArgs.scaleY)
        mButton->setScaleY(*stateArgs.scaleY);
    addChild(mButton);

    addEventListener(display::TouchEvent::TOUCH,
                     [this](display::Event& event) { onTouch(static_cast<display::TouchEvent&>(event)); });
    // Once the button is off the stage the end of a press may never arrive, and a kept id would
    // make `onTouch` ignore new presses after it is added again.
    addEventListener(display::Event::REMOVED_FROM_STAGE, [this](display::Event&) { mTouchPointID = -1; });

    if (textArgs) {
        const TextArgs& args = *textArgs;
        mPaddingLeft = args.pLeft;
        mPaddingTop = args.pTop;
        mPaddingRight = args.pRight;
        mPaddingBottom = args.pBottom;
        if (!args.hAlign.empty())
            mHAlign = args.hAlign;
        if (!args.vAlign.empty())
            mVAlign = args.vAlign;
        mText = args.text;
        if (!args.font.empty())
            mFontName = args.font;
        if (args.fontSize != 0)
            mFontSize = args.fontSize;
        mColor = args.color;
        // Zero means "not given", and the order matters because hover and disabled fall back on
        // the down colour just set. With colour 0xFFFFFF, no down or hover colour and disabled
        // 0x888888, down and hover become white and disabled stays grey.
        mDownColor = args.downColor != 0 ? args.downColor : mColor;
        mHoverColor = args.hoverColor != 0 ? args.hoverColor : mDownColor;
        mDisabledColor = args.disabledColor != 0 ? args.disabledColor : mDownColor;
        mBold = args.bold;
        mAutoScale = args.autoScale.value_or(false);
        // Comes last because it reads the fields filled in above. The field is made even for an
        // empty text, unlike in `setText`.
        createTextField();
    }
}

// Call only while there is no text field: it adds a new child and does not remove an earlier one.
// The colour comes from the current state, so a label first made while the button is disabled
// starts in the disabled colour.
void S_UIButton::createTextField()
{
    mTextField = std::make_shared<display::TextField>(mButton->width() - mPaddingLeft - mPaddingRight,
                                                      mButton->height() - mPaddingTop - mPaddingBottom, mText,
                                                      mFontName, static_cast<float>(mFontSize), stateColor(), mBold);
    mTextField->setHAlign(toHAlign(mHAlign));
    mTextField->setVAlign(toVAlign(mVAlign));
    mTextField->setAutoScale(mAutoScale);
    mTextField->setPosition(mPaddingLeft, mPaddingTop);
    // The label lets touches through to the image beneath it.
    mTextField->setTouchable(false);
    addChild(mTextField);
}

// Left and top paddings both shrink the box and shift it, while right and bottom only shrink it.
// For an image 100 wide with left 10 and right 5, the box is 85 wide at x = 10.
void S_UIButton::updateTextFieldBox()
{
    if (!mTextField)
        return;
    mTextField->setBoxSize(mButton->width() - mPaddingLeft - mPaddingRight,
                           mButton->height() - mPaddingTop - mPaddingBottom);
    mTextField->setPosition(mPaddingLeft, mPaddingTop);
}

std::uint32_t S_UIButton::stateColor() const
{
    if (mCurrentState == STATE_DOWN)
        return mDownColor;
    if (mCurrentState == STATE_HOVER)
        return mHoverColor;
    if (mCurrentState == STATE_DISABLED)
        return mDisabledColor;
    return mColor;
}

void S_UIButton::showTexture(const display::TexturePtr& texture)
{
    // A missing texture leaves the image as it is rather than blank.
    if (texture)
        mButton->setTexture(texture);
}

void S_UIButton::showStateTexture()
{
    // Only the up state reflects the selection; down, hover and disabled have one picture each.
    if (mCurrentState == STATE_UP) {
        if (!mUpTexture)
            return;
        if (mOnTexture && mIsSelected)
            showTexture(mOnTexture);
        else if (mOffTexture && !mIsSelected)
            showTexture(mOffTexture);
        else
            showTexture(mUpTexture);
    } else if (mCurrentState == STATE_DOWN) {
        showTexture(mDownTexture);
    } else if (mCurrentState == STATE_HOVER) {
        showTexture(mHoverTexture);
    } else if (mCurrentState == STATE_DISABLED) {
        showTexture(mDisabledTexture);
    }
}

void S_UIButton::setCurrentState(const std::string& value)
{
    if (value == mCurrentState)
        return;
    // Checked before anything is stored, so a rejected name leaves the state, picture and colour
    // as they were.
    if (std::find(mStateNames.begin(), mStateNames.end(), value) == mStateNames.end())
        throw std::invalid_argument(INVALID_STATE_ERROR + value + ".");
    // Stored before the refresh, because both `showStateTexture` and `stateColor` read it.
    mCurrentState = value;
    showStateTexture();
    if (mTextField)
        mTextField->setColor(stateColor());
}

void S_UIButton::setIsEnabled(bool value)
{
    if (value == mIsEnabled)
        return;
    if (!value) {
        setCurrentState(STATE_DISABLED);
        mIsEnabled = false;
        // A press under way is forgotten: its end would never be seen while disabled, and a
        // touch id kept from it would block the next press once enabled again.
        mTouchPointID = -1;
        setTouchable(false);
    } else {
        // A state other than disabled that was set in the meantime is kept.
        if (mCurrentState == STATE_DISABLED)
            setCurrentState(STATE_UP);
        mIsEnabled = true;
        setTouchable(true);
    }
}

void S_UIButton::setIsToggle(bool value)
{
    if (value == mIsToggle)
        return;
    if (value) {
        // Both pictures are required because `setIsSelected` switches between them; the throw
        // comes before the flag changes.
        if (!mOnTexture || !mOffTexture)
            throw std::invalid_argument(INVALID_TOGGLE_TEXTURES_ERROR);
        mIsToggle = true;
        showTexture(mIsSelected ? mOnTexture : mOffTexture);
        return;
    }
    // The image may still show the on or off picture, and `showTexture` ignores null, so each
    // state falls back on the up texture to make sure that picture is replaced.
    mIsToggle = false;
    if (mCurrentState == STATE_UP)
        showTexture(mUpTexture);
    else if (mCurrentState == STATE_DOWN)
        showTexture(mDownTexture ? mDownTexture : mUpTexture);
    else if (mCurrentState == STATE_HOVER)
        showTexture(mHoverTexture ? mHoverTexture : mUpTexture);
    else
        showTexture(mDisabledTexture ? mDisabledTexture : mUpTexture);
    if (mTextField)
        mTextField->setColor(stateColor());
}

// Runs for taps on a toggle and for calls from code alike, so "change" listeners hear both;
// setting the value it already has sends nothing. The picture is switched whatever the state, so a
// toggle tapped with a mouse ends in "hover" but shows its on or off picture.
void S_UIButton::setIsSelected(bool value)
{
    if (value == mIsSelected)
        return;
    mIsSelected = value;
    showTexture(value ? mOnTexture : mOffTexture);
    dispatchEventWith(display::Event::CHANGE);
}

void S_UIButton::setAutoFlatten(bool value)
{
    if (value == mAutoFlatten)
        return;
    mAutoFlatten = value;
    // Done in both directions, so that turning the option on flattens afresh from the current
    // content.
    unflatten();
    if (value)
        flatten();
}

void S_UIButton::setUpTexture(display::TexturePtr texture)
{
    mUpTexture = std::move(texture);
    if (mCurrentState == STATE_UP)
        showTexture(mUpTexture);
}

// The image changes now only if the button is in this state; otherwise the texture waits until the
// state is next entered. The hover and disabled setters work the same way.
void S_UIButton::setDownTexture(display::TexturePtr texture)
{
    mDownTexture = std::move(texture);
    if (mCurrentState == STATE_DOWN)
        showTexture(mDownTexture);
}

void S_UIButton::setHoverTexture(display::TexturePtr texture)
{
    mHoverTexture = std::move(texture);
    if (mCurrentState == STATE_HOVER)
        showTexture(mHoverTexture);
}

void S_UIButton::setDisabledTexture(display::TexturePtr texture)
{
    mDisabledTexture = std::move(texture);
    if (mCurrentState == STATE_DISABLED)
        showTexture(mDisabledTexture);
}

void S_UIButton::setText(const std::string& value)
{
    if (value == mText)
        return;
    mText = value;
    // The field is made on the first text that is not empty, with the fonts, paddings and
    // alignment stored so far. Emptying the text later keeps the field.
    if (mTextField)
        mTextField->setText(mText);
    else if (!mText.empty())
        createTextField();
}

void S_UIButton::setHAlign(const std::string& value)
{
    if (value == mHAlign)
        return;
    mHAlign = value;
    if (mTextField)
        mTextField->setHAlign(toHAlign(mHAlign));
}

void S_UIButton::setVAlign(const std::string& value)
{
    if (value == mVAlign)
        return;
    mVAlign = value;
    if (mTextField)
        mTextField->setVAlign(toVAlign(mVAlign));
}

void S_UIButton::setPaddingLeft(float value)
{
    if (value == mPaddingLeft)
        return;
    mPaddingLeft = value;
    updateTextFieldBox();
}

void S_UIButton::setPaddingTop(float value)
{
    if (value == mPaddingTop)
        return;
    mPaddingTop = value;
    updateTextFieldBox();
}

void S_UIButton::setPaddingRight(float value)
{
    if (value == mPaddingRight)
        return;
    mPaddingRight = value;
    updateTextFieldBox();
}

void S_UIButton::setPaddingBottom(float value)
{
    if (value == mPaddingBottom)
        return;
    mPaddingBottom = value;
    updateTextFieldBox();
}

void S_UIButton::setFontName(const std::string& value)
{
    if (value == mFontName)
        return;
    mFontName = value;
    if (mTextField)
        mTextField->setFontName(mFontName);
}

// Zero is taken as given here, whereas the constructor reads it as "keep the default".
void S_UIButton::setFontSize(int value)
{
    if (value == mFontSize)
        return;
    mFontSize = value;
    if (mTextField)
        mTextField->setFontSize(static_cast<float>(mFontSize));
}

void S_UIButton::setBold(bool value)
{
    if (value == mBold)
        return;
    mBold = value;
    if (mTextField)
        mTextField->setBold(mBold);
}

// Changes only the base colour; down, hover and disabled colours that the constructor derived from
// it keep their values.
void S_UIButton::setColor(std::uint32_t value)
{
    if (value == mColor)
        return;
    mColor = value;
    if (mTextField)
        mTextField->setColor(mColor);
}

// Tests the rectangle of the image in the button's own coordinates, so a label or other child that
// reaches beyond the image does not widen the area that counts as a tap.
bool S_UIButton::isInside(const display::Touch& touch) const
{
    return mButton->getBounds(this).contains(touch.getLocation(this));
}

/* One touch at a time: the first touch that begins on the button is tracked until it ends;
 * every other touch on it is ignored meanwhile. A tracked touch that moves out shows "up" (or
 * stays "down" with keepDownStateOnRollOut) and triggers nothing if it ends outside. A hovering
 * pointer (a mouse) shows "hover" and tells the button that hover is supported, after which a
 * tap that ends inside returns to "hover" while the pointer still rests on the button.
 *
 * The order on a completed tap is fixed: the state is set first, then "triggered", then, for a
 * toggle, the selection flips and "change" follows, so a "triggered" handler still reads the old
 * selection and a "change" handler the new one. A handler may remove and dispose the button
 * (a dialog closing itself): the event dispatch keeps the button alive until it returns, and
 * nothing of the button is used after "triggered" unless it is a toggle. */
void S_UIButton::onTouch(const display::TouchEvent& event)
{
    if (!mIsEnabled)
        return;

    std::vector<const display::Touch*>& touches = sharedTouches();
    // The list may still hold pointers from an earlier event, possibly another button's.
    touches.clear();
    event.getTouches(this, std::nullopt, touches);

    // This is how a hover ends: the pointer has left, so the event has no touch for this button.
    if (touches.empty()) {
        setCurrentState(STATE_UP);
        return;
    }

    if (mTouchPointID >= 0) {
        const display::Touch* tracked = nullptr;
        for (const display::Touch* touch : touches)
            if (touch->id() == mTouchPointID)
                tracked = touch;
        if (!tracked) {
            touches.clear();
            setCurrentState(STATE_UP);
            return;
        }
        const bool inside = isInside(*tracked);
        const display::TouchPhase phase = tracked->phase();
        if (phase == display::TouchPhase::Moved) {
            touches.clear();
            // Tracking goes on outside the button, so sliding back in shows "down" again and a
            // release there still triggers.
            setCurrentState(inside || mKeepDownStateOnRollOut ? STATE_DOWN : STATE_UP);
        } else if (phase == display::TouchPhase::Ended) {
            // Freed before anything is dispatched, and also when the touch ends outside, so the
            // next press can be tracked.
            mTouchPointID = -1;
            bool overButton = false;
            if (inside && mIsHoverSupported) {
                if (display::Stage* onStage = stage()) {
                    const display::Point global{tracked->globalX(), tracked->globalY()};
                    // Being inside the image is not enough, as another object may lie on top. The
                    // hit is usually a child such as the image, hence `contains` and not a
                    // comparison with the button.
                    const display::DisplayObject* hit = onStage->hitTest(global);
                    overButton = hit && contains(hit);
                }
            }
            touches.clear();
            if (!inside) {
                setCurrentState(STATE_UP);
                return;
            }
            setCurrentState(overButton ? STATE_HOVER : STATE_UP);
            dispatchEventWith(display::Event::TRIGGERED);
            if (mIsToggle)
                setIsSelected(!mIsSelected);
        }
        // Reached by other phases too, such as a finger held still, which leave the state alone.
        touches.clear();
        return;
    }

    // No press is tracked, so only a touch that begins here or hovers matters. A finger that went
    // down elsewhere and slides onto the button does not press it.
    for (const display::Touch* touch : touches) {
        if (touch->phase() == display::TouchPhase::Began) {
            mTouchPointID = static_cast<int>(touch->id());
            touches.clear();
            setCurrentState(STATE_DOWN);
            return;
        }
        if (touch->phase() == display::TouchPhase::Hover) {
            mIsHoverSupported = true;
            touches.clear();
            setCurrentState(STATE_HOVER);
            return;
        }
    }
    touches.clear();
}

// Drops only this button's references to the textures, which other holders may still use. If a
// "triggered" handler disposes a toggle, the selection flip that follows finds null textures and
// no listeners, so it changes no picture and notifies nobody.
void S_UIButton::dispose()
{
    removeEventListeners();
    mUpTexture.reset();
    mDownTexture.reset();
    mHoverTexture.reset();
    mDisabledTexture.reset();
    mOnTexture.reset();
    mOffTexture.reset();
    mButton->dispose();
    // Comes last, after the button's own parts are released, to let the base class finish the
    // clean-up.
    Sprite::dispose();
}
