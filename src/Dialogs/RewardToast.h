#pragma once

#include "Dialogs/Dialog.h"

#include "platform/animation/CancellationScope.h"
#include "platform/animation/DelayedCall.h"
#include "platform/animation/Tween.h"
#include "platform/display/Image.h"
#include "platform/display/TextField.h"

#include <memory>
#include <string>

/// A notice that slides up from the bottom edge of the stage when its layer shows it, stays for
/// a moment, slides back down and removes itself. It never takes touches (they pass through to
/// what lies under it) and keeps the base back key, which swallows the key.
///
/// The slides and the wait run on the shared animation clock; each is dropped from the clock as
/// it ends, and whatever is still pending is cancelled when the toast is destroyed, so a toast
/// removed early never calls back.
class RewardToast : public Dialog {
public:
    /// The toast's picture and text, and how long each step lasts.
    struct Look {
        std::string picture;
        std::string text;
        /// The text's box, relative to the picture's top-left corner.
        float textX;
        float textY;
        float textWidth;
        float textHeight;
        double slideIn;
        double shownFor;
        double slideOut;
    };
    /// The text's size (shrunk when the text is larger than its box) and colour.
    static constexpr float TEXT_FONT_SIZE = 44;
    static constexpr std::uint32_t TEXT_COLOR = 0xFFFFFF;
    /// The easing of both slides.
    static inline const std::string SLIDE_EASING = "linear";

    /// Starts the slide in.
    void onShow() override;
    /// Cancels what is pending, releases the picture and the text; then the base.
    void destroy() override;

    /// The picture.
    const display::ImagePtr& picture() const { return mPicture; }
    /// The text.
    const display::TextFieldPtr& textField() const { return mText; }
    /// Where the toast waits below the stage: stage height + 10.
    float offScreenY() const { return mOffScreenY; }
    /// Where it rests: stage height - picture height - 10 (set when shown).
    float onScreenY() const { return mOnScreenY; }
    /// The look it was built with.
    const Look& look() const { return mLook; }

protected:
    /// Builds the toast `self` (the subclass under construction), untouchable, at the off-screen y.
    RewardToast(const Dialog* self, Look look);

private:
    void slideTo(float y, double duration, void (RewardToast::*then)());
    void startWaiting();
    void slideOut();
    void removeSelf();

    Look mLook;
    display::ImagePtr mPicture;
    display::TextFieldPtr mText;
    float mOffScreenY = 0;
    float mOnScreenY = 0;
    animation::TweenPtr mSlide;
    animation::DelayedCallPtr mDelayedCall;
    animation::CancellationScope mScope;
};
