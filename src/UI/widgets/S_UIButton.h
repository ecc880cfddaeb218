#pragma once

#include "platform/display/Image.h"
#include "platform/display/Sprite.h"
#include "platform/display/TextField.h"
#include "platform/display/Texture.h"
#include "platform/display/Touch.h"
#include "platform/display/TouchEvent.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

/// The game's one button: an image per state ("up", "down", "hover", "disabled"), an optional
/// on/off toggle with its own two images, and an optional text label. It follows one touch at a
/// time and dispatches "triggered" when a touch that began on it ends inside it, then, for a
/// toggle, "change" as its selection flips. Both events go to the button only (no bubbling).
///
/// Textures are borrowed from the atlases and never released by the button.
class S_UIButton : public display::Sprite {
public:
    static inline const std::string STATE_UP = "up";
    static inline const std::string STATE_DOWN = "down";
    static inline const std::string STATE_HOVER = "hover";
    static inline const std::string STATE_DISABLED = "disabled";
    static inline const std::string HORIZONTAL_ALIGN_LEFT = "left";
    static inline const std::string HORIZONTAL_ALIGN_CENTER = "center";
    static inline const std::string HORIZONTAL_ALIGN_RIGHT = "right";
    static inline const std::string VERTICAL_ALIGN_TOP = "top";
    static inline const std::string VERTICAL_ALIGN_MIDDLE = "center";
    static inline const std::string VERTICAL_ALING_BOTTOM = "bottom";

    /// Thrown (std::invalid_argument) for a state outside `stateNames`: this, the value, ".".
    static inline const std::string INVALID_STATE_ERROR = "Invalid state: ";
    /// Thrown (std::invalid_argument) when a toggle lacks its on or off texture.
    static inline const std::string INVALID_TOGGLE_TEXTURES_ERROR =
        "Invalid textures to turn button into toggle button!";

    /// The other images and the scale of the button's image; every field may be left empty.
    struct StateArgs {
        display::TexturePtr down;
        display::TexturePtr hover;
        display::TexturePtr disabled;
        display::TexturePtr on;
        display::TexturePtr off;
        std::optional<float> scaleX;
        std::optional<float> scaleY;
    };

    /// A label. Every option but `autoScale` falls back to its default when it holds 0, false or
    /// the empty string, so an explicit black `downColor` also falls back to `color`.
    struct TextArgs {
        float pLeft = 0;
        float pTop = 0;
        float pRight = 0;
        float pBottom = 0;
        /// "left", "center" (default) or "right".
        std::string hAlign;
        /// "top", "center" (default) or "bottom".
        std::string vAlign;
        std::string text;
        /// Bitmap font name; "Verdana" by default.
        std::string font;
        /// 20 by default.
        int fontSize = 0;
        /// Colour in "up" (0xRRGGBB).
        std::uint32_t color = 0;
        /// Colour in "down"; `color` by default.
        std::uint32_t downColor = 0;
        /// Colour in "hover"; the down colour by default.
        std::uint32_t hoverColor = 0;
        /// Colour in "disabled"; the down colour by default.
        std::uint32_t disabledColor = 0;
        bool bold = false;
        /// Whether the text shrinks to fit its box; absent counts as false.
        std::optional<bool> autoScale;
    };

    /// A button showing `upTexture`, scaled as `stateArgs` says, with a label when `textArgs`
    /// is given. It starts enabled in "up".
    explicit S_UIButton(display::TexturePtr upTexture, const StateArgs& stateArgs = {},
                        const std::optional<TextArgs>& textArgs = std::nullopt);

    /// Whether the button takes touches.
    bool isEnabled() const { return mIsEnabled; }
    /// false: goes to "disabled", forgets a touch it was following and takes no touches; true:
    /// from "disabled" back to "up", and takes touches again.
    void setIsEnabled(bool value);
    /// One of `stateNames`.
    const std::string& currentState() const { return mCurrentState; }
    /// Changes the state (image and label colour). Throws std::invalid_argument
    /// (`INVALID_STATE_ERROR` + value + ".") for an unknown state; the button stays as it was.
    void setCurrentState(const std::string& value);
    /// Whether the button is an on/off toggle.
    bool isToggle() const { return mIsToggle; }
    /// true needs both the on and the off texture, else throws std::invalid_argument
    /// (`INVALID_TOGGLE_TEXTURES_ERROR`); it then shows the on or the off image. false shows the
    /// current state's image and label colour.
    void setIsToggle(bool value);
    /// The toggle position.
    bool isSelected() const { return mIsSelected; }
    /// Shows the on (true) or off (false) image whatever the state, then dispatches "change".
    void setIsSelected(bool value);

    /// Whether the button stays "down" while its touch is outside.
    bool keepDownStateOnRollOut() const { return mKeepDownStateOnRollOut; }
    /// Sets it.
    void setKeepDownStateOnRollOut(bool value) { mKeepDownStateOnRollOut = value; }
    /// Whether the display subtree is cached as one batch.
    bool autoFlatten() const { return mAutoFlatten; }
    /// Unflattens, then flattens again when true.
    void setAutoFlatten(bool value);

    /// The valid states.
    const std::vector<std::string>& stateNames() const { return mStateNames; }

    const display::TexturePtr& upTexture() const { return mUpTexture; }
    /// Stored; shown at once while the button is "up" (even when on and off images exist).
    void setUpTexture(display::TexturePtr texture);
    const display::TexturePtr& downTexture() const { return mDownTexture; }
    /// Stored; shown at once while the button is "down".
    void setDownTexture(display::TexturePtr texture);
    const display::TexturePtr& hoverTexture() const { return mHoverTexture; }
    /// Stored; shown at once while the button is "hover".
    void setHoverTexture(display::TexturePtr texture);
    const display::TexturePtr& disabledTexture() const { return mDisabledTexture; }
    /// Stored; shown at once while the button is "disabled".
    void setDisabledTexture(display::TexturePtr texture);

    const std::string& text() const { return mText; }
    /// The label's text; without a label a non-empty text creates one.
    void setText(const std::string& value);
    const std::string& hAlign() const { return mHAlign; }
    void setHAlign(const std::string& value);
    const std::string& vAlign() const { return mVAlign; }
    void setVAlign(const std::string& value);
    float paddingLeft() const { return mPaddingLeft; }
    void setPaddingLeft(float value);
    float paddingTop() const { return mPaddingTop; }
    void setPaddingTop(float value);
    float paddingRight() const { return mPaddingRight; }
    void setPaddingRight(float value);
    float paddingBottom() const { return mPaddingBottom; }
    void setPaddingBottom(float value);
    const std::string& fontName() const { return mFontName; }
    void setFontName(const std::string& value);
    int fontSize() const { return mFontSize; }
    void setFontSize(int value);
    bool bold() const { return mBold; }
    void setBold(bool value);
    /// The label colour in "up".
    std::uint32_t color() const { return mColor; }
    /// Sets the "up" colour and puts it on the label at once, whatever the state.
    void setColor(std::uint32_t value);

    /// The image showing the current texture (child 0).
    const display::ImagePtr& image() const { return mButton; }
    /// The label (child 1), or null.
    const display::TextFieldPtr& textField() const { return mTextField; }

    /// Removes the listeners, forgets the textures, disposes the image, then the rest.
    void dispose() override;

private:
    void onTouch(const display::TouchEvent& event);
    void showTexture(const display::TexturePtr& texture);
    void showStateTexture();
    std::uint32_t stateColor() const;
    void createTextField();
    void updateTextFieldBox();
    bool isInside(const display::Touch& touch) const;

    int mTouchPointID = -1;
    bool mIsEnabled = true;
    std::string mCurrentState = STATE_UP;
    bool mIsToggle = false;
    bool mIsSelected = false;
    bool mKeepDownStateOnRollOut = false;
    bool mIsHoverSupported = false;
    std::string mHAlign = HORIZONTAL_ALIGN_CENTER;
    std::string mVAlign = VERTICAL_ALIGN_MIDDLE;
    float mPaddingLeft = 0;
    float mPaddingRight = 0;
    float mPaddingTop = 0;
    float mPaddingBottom = 0;
    std::string mFontName = "Verdana";
    int mFontSize = 20;
    std::uint32_t mColor = 0;
    std::uint32_t mDownColor = 0;
    std::uint32_t mHoverColor = 0;
    std::uint32_t mDisabledColor = 0;
    bool mBold = false;
    bool mAutoScale = true;
    std::string mText;
    display::ImagePtr mButton;
    bool mAutoFlatten = false;
    display::TextFieldPtr mTextField;
    display::TexturePtr mUpTexture;
    display::TexturePtr mDownTexture;
    display::TexturePtr mHoverTexture;
    display::TexturePtr mDisabledTexture;
    display::TexturePtr mOnTexture;
    display::TexturePtr mOffTexture;
    std::vector<std::string> mStateNames{STATE_UP, STATE_DOWN, STATE_HOVER, STATE_DISABLED};
};
