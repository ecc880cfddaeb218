#pragma once

#include "Dialogs/Dialog.h"
#include "UI/widgets/S_UIButton.h"

#include "platform/display/Image.h"

#include <memory>
#include <optional>
#include <string>

/// What the two one-time teaching dialogs share: a popup picture, three single tutorial pictures
/// stacked on it (top, middle, bottom), optionally a pointer arrow above it, and one button on
/// top. Every picture and the button are centred across the popup. The button and the back key
/// (while no dialog transition runs) close the dialog: "menu_sound" at 0.75, the subclass's
/// completion, then removal through the dialog manager. Shown on layer 3 with darkening.
class TutorialDialog : public Dialog {
public:
    /// The back key: closes the dialog as its button does, unless a dialog transition runs.
    void backButtonHandler() override;
    /// Releases the pictures, the arrow, the button and the popup; then the base.
    void destroy() override;

    const display::ImagePtr& popup() const { return mPopup; }
    /// The pointer arrow, or null.
    const display::ImagePtr& arrow() const { return mArrow; }
    const display::ImagePtr& topPicture() const { return mTop; }
    const display::ImagePtr& middlePicture() const { return mMiddle; }
    const display::ImagePtr& bottomPicture() const { return mBottom; }
    const std::shared_ptr<S_UIButton>& button() const { return mButton; }

protected:
    /// Where the parts go; sizes are the scaled sizes of the pictures.
    struct Layout {
        display::TexturePtr popup;
        float popupScaleX = 1;
        float popupScaleY = 1;
        /// The popup's y; its x centres it on the stage. Empty: centred down the stage too.
        std::optional<float> popupY;
        /// The arrow picture (none: no arrow) and its centre's x from the popup's left edge.
        display::TexturePtr arrow;
        float arrowCentreX = 0;
        std::string top;
        std::string middle;
        std::string bottom;
        /// The top picture's y from the popup's top, and the gaps below the top and the middle.
        float topOffset = 0;
        float topGap = 0;
        float middleGap = 0;
        /// Whether the tutorial pictures take touches.
        bool picturesTouchable = true;
        std::shared_ptr<S_UIButton> button;
        float buttonScale = 1;
        /// The button's bottom edge above the popup's.
        float buttonBottomGap = 0;
    };

    explicit TutorialDialog(const Dialog* self);
    /// Builds the parts in drawing order: popup, arrow, top, middle, bottom, button.
    void build(Layout layout);
    /// Tells the owner that the dialog closes (before it is removed).
    virtual void complete() = 0;

private:
    void close();

    display::ImagePtr mPopup;
    display::ImagePtr mArrow;
    display::ImagePtr mTop;
    display::ImagePtr mMiddle;
    display::ImagePtr mBottom;
    std::shared_ptr<S_UIButton> mButton;
};
