#pragma once

#include "Pictures.h"

#include "platform/display/TextAlign.h"
#include "platform/display/TextField.h"
#include "platform/display/Texture.h"

#include <cstdint>
#include <string>

/// What the game's own dialogs share: their pictures from the "UI_Layer" atlas, their text
/// fields in the bitmap font "Quicksand", and the sound of a dismissing button.
namespace DialogArt {

/// The atlas every dialog picture comes from.
inline constexpr const char* ATLAS = Pictures::UI_ATLAS;
/// The font of every dialog text.
inline constexpr const char* FONT = "Quicksand";

/// The region `name` of the "UI_Layer" atlas, or of `atlas` (borrowed, never released by the
/// dialog): `Pictures::require`, so a dialog is never built half-drawn.
display::TexturePtr picture(const std::string& name, const char* atlas = ATLAS);

/// A text field of the dialogs: the box at (x, y), white unless told, the text centred both ways
/// unless told, taking no touches. `shrinkToFit` makes the font smaller until the text fits.
display::TextFieldPtr text(float x, float y, float width, float height, const std::string& value, float fontSize,
                           bool shrinkToFit, std::uint32_t color = 0xFFFFFF,
                           display::HAlign hAlign = display::HAlign::Center);

/// Plays "menu_sound" at 0.75 on the effects manager, the sound of every dismissing button.
void playMenuSound();

} // namespace DialogArt
