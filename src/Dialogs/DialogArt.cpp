/*
 * Gives dialogs one route to pictures, text fields and the dismissing sound, so shared defaults
 * are set here. Picture lookups go through Pictures::require, and text fields come back positioned
 * but not yet added to a parent.
 */
#include "Dialogs/DialogArt.h"

#include "Pictures.h"
#include "TalvoroGame.h"
#include "Utils/SoundManager.h"

namespace DialogArt {

display::TexturePtr picture(const std::string& name, const char* atlas) { return Pictures::require(atlas, name); }

display::TextFieldPtr text(float x, float y, float width, float height, const std::string& value, float fontSize,
                           bool shrinkToFit, std::uint32_t color, display::HAlign hAlign)
{
    auto field = std::make_shared<display::TextField>(width, height, value, FONT, fontSize, color, false);
    field->setPosition(x, y);
    field->setHAlign(hAlign);
    field->setVAlign(display::VAlign::Center);
    field->setAutoScale(shrinkToFit);
    field->setTouchable(false);
    return field;
}

void playMenuSound()
{
    // Without an effects manager or the added sound, the call is silently skipped.
    if (SoundManager* sfx = TalvoroGame::sfxManager(); sfx && sfx->soundIsAdded("menu_sound"))
        sfx->playSound("menu_sound", 0.75);
}

} // namespace DialogArt
