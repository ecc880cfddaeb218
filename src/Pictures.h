#pragma once

#include "platform/display/Texture.h"

#include <string>

/// The one way the game's screens reach their pictures in the loaded assets.
///
/// Failure policy: `find` answers null for a picture that is missing, for callers that draw
/// without it; `require` throws std::out_of_range (`MISSING_PICTURE`, the atlas, "/", the name),
/// so a screen or dialog that needs the picture is never built half-drawn. Neither throws for any
/// other reason, and no asset manager counts as every picture missing.
namespace Pictures {

/// The atlas of the menus, dialogs and headers.
inline constexpr const char* UI_ATLAS = "UI_Layer";
/// The atlas of the level screen, the summary and the timer.
inline constexpr const char* GAME_ATLAS = "Game_Layer";
/// Start of the error `require` throws.
inline const std::string MISSING_PICTURE = "Missing picture: ";

/// The region `name` of the atlas `atlas`, or null.
display::TexturePtr find(const std::string& atlas, const std::string& name);
/// The region `name` of the atlas `atlas`; throws std::out_of_range when it is missing.
display::TexturePtr require(const std::string& atlas, const std::string& name);
/// A picture of its own or a region of any atlas named `name`; throws std::out_of_range when
/// there is none.
display::TexturePtr requireAny(const std::string& name);

} // namespace Pictures
