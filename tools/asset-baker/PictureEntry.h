#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace baker {

/// Where a baked picture ends up.
enum class Destination {
    UiAtlas,     ///< a region of the "UI_Layer" atlas
    GameAtlas,   ///< a region of the "Game_Layer" atlas
    SplashAtlas, ///< a region of the "Splash_Layer" atlas (what the splash and loading screens show)
    PanelAtlas,  ///< a region of the "Panel_Layer" atlas (the help, tutorial and hint pictures)
    Single,      ///< a PNG of its own
    Background,  ///< a PNG of its own holding the two background tile regions
};

/// One line of the picture table: a name, its size and the recipe that draws it.
struct PictureEntry {
    std::string name;
    Destination destination = Destination::Single;
    int width = 0;
    int height = 0;
    std::string recipe;
    std::map<std::string, std::string> options;
    int line = 0; ///< line in the table, for messages

    /// The option's value, or fallback when the line does not set it.
    std::string option(std::string_view key, std::string_view fallback = {}) const;
    /// The option as a number, or fallback.
    double number(std::string_view key, double fallback) const;
    /// True when the option is present (a bare word such as `pressed`, or key=1).
    bool flag(std::string_view key) const;
};

/// Reads the picture table: one picture a line, `name destination width height recipe
/// [key=value | key="quoted value" | flag]...`; a line starting with `#` is a comment. Throws std::runtime_error
/// with the file and line on any malformed line, and on a name that appears twice in the same
/// destination.
std::vector<PictureEntry> readPictureTable(const std::string& path);

/// The destination's name as the table writes it.
std::string_view destinationName(Destination destination);

} // namespace baker
