#include "Dialogs/CreditsDialog.h"

#include "Dialogs/DialogArt.h"
#include "EmbeddedAssets.h"
#include "TalvoroGame.h"
#include "platform/assets/AssetManager.h"
#include "platform/display/TextureAtlas.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace {

// The gap between a line and the next role, and between the lines of one role's names.
constexpr float ROLE_GAP = 50;
constexpr float NAME_GAP = 32;
constexpr float LINES_LEFT = 20;
constexpr float LINES_TOP = 18;

/// A picture's scale that lets it fit its band above or below the inset with 5 units to spare,
/// never larger than its own size.
float bandScale(float stageHeight, float insetHeight, float pictureHeight)
{
    return std::min(1.0f, (stageHeight - insetHeight - 10) / 2 / pictureHeight);
}

} // namespace

const std::vector<CreditsDialog::Credit>& CreditsDialog::credits()
{
    static const std::vector<Credit> table{
        {"CEO:", 80, {{"Maren Quist", 190}}, 108, true},
        {"Producer:", 150, {{"Tobin Marsh", 200}}, 176, true},
        {"Programming Ninjas:", 340, {{"Ilsa Brenner", 200}, {"Oskar Fenlow", 220}}, 20, false},
        {"Community Manager:", 350, {{"Petra Lund", 180}}, 20, false},
        {"Game Designers:", 280, {{"Lio Harrowby", 260}, {"Wren Castellane", 250}}, 20, false},
        {"Art:", 60, {{"Dario Fenwick", 210}}, 82, true},
        {"Sound Design:", 230, {{"Selka Thorn", 200}}, 240, true},
    };
    return table;
}

CreditsDialog::CreditsDialog(std::function<void()> onCompleteCallback)
    : Dialog(this), mCallback(std::move(onCompleteCallback))
{
    const auto stageWidth = static_cast<float>(TalvoroGame::stageWidth());
    const auto stageHeight = static_cast<float>(TalvoroGame::stageHeight());

    mBackground = std::make_shared<display::Quad>(stageWidth, stageHeight, SHEET_COLOR);
    addChild(mBackground);

    // The inset is made from the splash picture at the screen's density and then scaled by it,
    // so it stands at its design size (as on the loading screen) on every screen and the lines
    // laid out over it stay inside it.
    // The splash picture is a region of the splash page (let go after the splash), so the page
    // has its own copy here, released with the dialog.
    const assets::EmbeddedFile* page = EmbeddedAssets::find(EmbeddedAssets::Splash_Layer);
    const assets::EmbeddedFile* descriptor = EmbeddedAssets::find(EmbeddedAssets::Splash_AtlasXML);
    const float contentScale = TalvoroGame::contentScaleFactor() > 0 ? TalvoroGame::contentScaleFactor() : 1;
    display::TexturePtr inset;
    if (page && descriptor) {
        mInsetTexture =
            display::Texture::fromEncoded(page->bytes, std::string(EmbeddedAssets::Splash_Layer), contentScale);
        const display::TextureAtlas atlas(
            mInsetTexture,
            std::string_view(reinterpret_cast<const char*>(descriptor->bytes.data()), descriptor->bytes.size()));
        assets::AssetManager::recordWhiteSquare(atlas);
        inset = atlas.getTexture(std::string(EmbeddedAssets::BackgroundInset));
    }
    if (!inset)
        throw std::out_of_range(Pictures::MISSING_PICTURE + std::string(EmbeddedAssets::BackgroundInset));
    mBackgroundInset = std::make_shared<display::Image>(inset);
    mBackgroundInset->setSmoothing(display::TextureSmoothing::Bilinear);
    mBackgroundInset->setScale(contentScale);
    mBackgroundInset->setPosition(stageWidth / 2 - mBackgroundInset->width() / 2,
                                  stageHeight / 2 - mBackgroundInset->height() / 2);
    mBackgroundInset->setTouchable(false);
    addChild(mBackgroundInset);
    const float insetX = mBackgroundInset->x();
    const float insetY = mBackgroundInset->y();
    const float insetHeight = mBackgroundInset->height();

    mHeader = std::make_shared<display::Image>(DialogArt::picture("creditsHeader"));
    mHeader->setScale(bandScale(stageHeight, insetHeight, mHeader->height()));
    mHeader->setPosition(stageWidth / 2 - mHeader->width() / 2,
                         (stageHeight - insetHeight) / 4 - mHeader->height() / 2);
    mHeader->setTouchable(false);
    addChild(mHeader);

    addCreditLines(insetX, insetY);

    mFooter = std::make_shared<display::Image>(DialogArt::picture("makerLogo"));
    mFooter->setScale(bandScale(stageHeight, insetHeight, mFooter->height()));
    mFooter->setPosition(stageWidth / 2 - mFooter->width() / 2,
                         stageHeight - (stageHeight - insetHeight) / 4 - mFooter->height() / 2);
    mFooter->setTouchable(false);
    addChild(mFooter);

    S_UIButton::StateArgs states;
    states.down = DialogArt::picture("btnThanksSelected");
    mThanksBtn = std::make_shared<S_UIButton>(DialogArt::picture("btnThanks"), states);
    // Under the last role line ("Sound Design:"), which is the last but one line drawn.
    const display::TextFieldPtr& lastRole = mLines.at(mLines.size() - 2);
    mThanksBtn->setPosition(stageWidth / 2 - mThanksBtn->width() / 2, lastRole->y() + lastRole->boxHeight() + 20);
    mThanksBtn->addEventListener(display::Event::TRIGGERED, [this](display::Event&) { thanksClickHandler(); });
    addChild(mThanksBtn);
}

void CreditsDialog::addCreditLines(float insetX, float insetY)
{
    auto addLine = [this](float x, float y, float width, const std::string& text, std::uint32_t color) {
        mLines.push_back(
            DialogArt::text(x, y, width, LINE_HEIGHT, text, LINE_FONT_SIZE, true, color, display::HAlign::Left));
        addChild(mLines.back());
    };
    // `lastY` is the line drawn last: a role goes 50 below it, a name of its own line 32 below.
    float lastY = insetY + LINES_TOP - ROLE_GAP;
    for (const Credit& credit : credits()) {
        const float roleY = lastY + ROLE_GAP;
        addLine(insetX + LINES_LEFT, roleY, credit.roleWidth, credit.role, ROLE_COLOR);
        lastY = roleY;
        for (const auto& [name, width] : credit.names) {
            if (!credit.namesOnRoleLine)
                lastY += NAME_GAP;
            addLine(insetX + credit.namesX, lastY, width, name, NAME_COLOR);
        }
    }
    drawLinesAtOneSize();
}

void CreditsDialog::drawLinesAtOneSize()
{
    // Each line shrinks on its own until it fits its box, which would leave the longer ones
    // visibly smaller than the rest, and a role that fills its box runs into the name beside it.
    // So every line is drawn at one size: the largest that fits every box and leaves each role
    // a clear gap before the name on its line.
    float size = LINE_FONT_SIZE;
    for (const display::TextFieldPtr& line : mLines)
        size = std::min(size, std::floor(line->effectiveFontSize()));
    const auto gapsAreClear = [this] {
        for (std::size_t i = 0; i + 1 < mLines.size(); ++i) {
            const display::TextFieldPtr& role = mLines[i];
            const display::TextFieldPtr& name = mLines[i + 1];
            if (role->color() != ROLE_COLOR || name->y() != role->y())
                continue;
            const display::Rectangle roleText = role->textBounds();
            const display::Rectangle nameText = name->textBounds();
            if (name->x() + nameText.x - (role->x() + roleText.x + roleText.width) < MIN_NAME_GAP)
                return false;
        }
        return true;
    };
    for (;; size -= 1) {
        for (const display::TextFieldPtr& line : mLines)
            line->setFontSize(size);
        if (size <= 1 || gapsAreClear())
            break;
    }
}

void CreditsDialog::thanksClickHandler()
{
    closeOnce([this] {
        DialogArt::playMenuSound();
        if (const std::function<void()> callback = mCallback)
            callback();
    });
}

void CreditsDialog::backButtonHandler()
{
    if (backKeyAllowed())
        thanksClickHandler();
}

void CreditsDialog::destroy()
{
    for (display::DisplayObjectPtr part :
         {display::DisplayObjectPtr(mThanksBtn), display::DisplayObjectPtr(mFooter), display::DisplayObjectPtr(mHeader),
          display::DisplayObjectPtr(mBackgroundInset)})
        if (part)
            part->removeFromParent(true);
    if (mInsetTexture) {
        mInsetTexture->dispose();
        mInsetTexture.reset();
    }
    for (const display::TextFieldPtr& line : mLines)
        line->removeFromParent(true);
    mLines.clear();
    if (mBackground)
        mBackground->removeFromParent(true);
    mCallback = nullptr;
    Dialog::destroy();
}
