#pragma once

#include "Dialogs/Dialog.h"
#include "UI/widgets/S_UIButton.h"

#include "platform/display/Image.h"
#include "platform/display/Quad.h"
#include "platform/display/TextField.h"
#include "platform/display/Texture.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

/// The full-screen page that names the people who made the game: a dark grey sheet over the
/// whole stage, the splash inset in the middle with the role and name lines over it, the credits
/// header in the band above the inset, the maker's logo in the band below, and a Thanks button
/// under the last line. Shown on layer 3 without darkening (the sheet covers the stage and takes
/// every touch that misses Thanks); Thanks and the back key close it.
class CreditsDialog : public Dialog {
public:
    /// The sheet's colour.
    static constexpr std::uint32_t SHEET_COLOR = 0x3A3A3A;
    /// Colours of the role and the name lines.
    static constexpr std::uint32_t ROLE_COLOR = 0xF269F1;
    static constexpr std::uint32_t NAME_COLOR = 0xFFFFFF;
    /// Every line's box height and the font size it is asked for (shrunk until the text fits).
    static constexpr float LINE_HEIGHT = 34;
    static constexpr float LINE_FONT_SIZE = 52;
    /// The least room between a role and the name that follows it on its line.
    static constexpr float MIN_NAME_GAP = 10;

    /// One role with its names, and where they stand (offsets from the inset's left edge).
    struct Credit {
        std::string role;
        float roleWidth;
        /// Each name with its box width.
        std::vector<std::pair<std::string, float>> names;
        /// The names' x: on the role's own line when `namesOnRoleLine`, else each 32 below
        /// the line above it.
        float namesX;
        bool namesOnRoleLine;
    };
    /// The seven roles and nine names, in the order they are drawn.
    static const std::vector<Credit>& credits();

    /// Builds the page at once; `onCompleteCallback` (may be empty) runs when it is closed.
    explicit CreditsDialog(std::function<void()> onCompleteCallback = nullptr);

    /// The back key: when the manager runs no dialog transition, Thanks; otherwise nothing.
    void backButtonHandler() override;
    /// Releases the button, the pictures, the inset's own texture, the lines and the sheet;
    /// then the base.
    void destroy() override;

    const display::QuadPtr& background() const { return mBackground; }
    const display::ImagePtr& backgroundInset() const { return mBackgroundInset; }
    const display::ImagePtr& header() const { return mHeader; }
    const display::ImagePtr& footer() const { return mFooter; }
    const std::shared_ptr<S_UIButton>& thanksButton() const { return mThanksBtn; }
    /// The sixteen lines, in drawing order (each role followed by its names).
    const std::vector<display::TextFieldPtr>& lines() const { return mLines; }

private:
    void thanksClickHandler();
    void addCreditLines(float insetX, float insetY);
    void drawLinesAtOneSize();

    display::QuadPtr mBackground;
    display::ImagePtr mBackgroundInset;
    display::ImagePtr mHeader;
    display::ImagePtr mFooter;
    std::shared_ptr<S_UIButton> mThanksBtn;
    std::function<void()> mCallback;
    display::TexturePtr mInsetTexture; ///< the dialog's own copy of the splash page, under the inset
    std::vector<display::TextFieldPtr> mLines;
};
