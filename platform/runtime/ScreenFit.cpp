/*
 * Computes the screen for a window and its place in a window, holding height / width within the
 * range laid out.
 */
#include "platform/runtime/ScreenFit.h"

#include <algorithm>
#include <cmath>

namespace runtime {

ScreenFit::Size ScreenFit::screenOf(int windowWidth, int windowHeight)
{
    const double w = std::max(1, windowWidth);
    const double h = std::max(1, windowHeight);
    const double shape = h / w;
    // Too wide: the height stays and the width shrinks, so 1000x1000 gives 800x1000. Too tall is
    // the reverse: 100x300 gives 100x177.
    if (shape < SQUAREST)
        return {static_cast<int>(std::floor(h / SQUAREST)), static_cast<int>(h)};
    if (shape > TALLEST)
        return {static_cast<int>(w), static_cast<int>(std::floor(w * TALLEST))};
    return {static_cast<int>(w), static_cast<int>(h)};
}

bool ScreenFit::fits(int windowWidth, int windowHeight)
{
    // A 1000x240 window does not fit, as its screen is only 192 wide.
    return windowWidth > 0 && windowHeight > 0 && screenOf(windowWidth, windowHeight).width >= MIN_WIDTH;
}

ScreenFit::Placement ScreenFit::place(const Size& screen, int windowWidth, int windowHeight)
{
    if (screen.width <= 0 || screen.height <= 0 || windowWidth <= 0 || windowHeight <= 0)
        return {};
    // The tighter side decides: 800x1000 in a 400x1000 window gets scale 0.5 and y 250, leaving
    // equal bars above and below.
    const float scale = std::min(static_cast<float>(windowWidth) / static_cast<float>(screen.width),
                                 static_cast<float>(windowHeight) / static_cast<float>(screen.height));
    return {(static_cast<float>(windowWidth) - static_cast<float>(screen.width) * scale) / 2,
            (static_cast<float>(windowHeight) - static_cast<float>(screen.height) * scale) / 2, scale};
}

std::string ScreenFit::describe()
{
    return "a portrait screen from 4:5 (e.g. 640x800) to 9:16 (e.g. 540x960), at least " + std::to_string(MIN_WIDTH) +
           " pixels wide";
}

} // namespace runtime
