#pragma once

#include <string>

namespace runtime {

/// Where the screen the game lays out for stands in a window of any size.
///
/// The game lays its portrait stage out for phone and tablet shapes only, from the squarest
/// (4:5, height 1.25 x width) to the tallest (9:16). The screen is the largest rectangle of the
/// window's own shape held within that range; it is fixed when the window opens. Whatever size the
/// window has later, the screen is drawn scaled to fit it, centred, with bars on the two sides
/// (or above and below) that it leaves free.
struct ScreenFit {
    /// Height / width of the squarest and of the tallest screen laid out.
    static constexpr double SQUAREST = 5.0 / 4.0;
    static constexpr double TALLEST = 16.0 / 9.0;
    /// The narrowest screen that still shows every screen of the game legibly, in pixels.
    static constexpr int MIN_WIDTH = 200;
    /// The largest window side, in pixels: beyond any screen the game is laid out for, and a
    /// window that size would only hold gigabytes of pictures.
    static constexpr int MAX_SIDE = 4096;

    /// A screen size in pixels.
    struct Size {
        int width = 0;
        int height = 0;
    };
    /// Where the screen is drawn in a window: its top-left corner and how many window pixels a
    /// screen pixel takes.
    struct Placement {
        float x = 0;
        float y = 0;
        float scale = 1;
    };

    /// The screen of a window of this size (both at least 1).
    static Size screenOf(int windowWidth, int windowHeight);
    /// Whether a window of this size has a screen at least `MIN_WIDTH` wide.
    static bool fits(int windowWidth, int windowHeight);
    /// The screen drawn as large as it fits into a window of this size, centred.
    static Placement place(const Size& screen, int windowWidth, int windowHeight);
    /// The screens laid out, in words, for the help text and error messages.
    static std::string describe();
};

} // namespace runtime
