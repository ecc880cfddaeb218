/*
 * Blends packed colours channel by channel for two tile layers. The first layer follows progress
 * linearly, while the second feeds an eased and damped share into the same mix.
 */
#include "BackgroundTint.h"

#include <cmath>
#include <initializer_list>

namespace {

double easeOut(double t)
{
    const double u = t - 1;
    return u * u * u + 1;
}

std::uint32_t mix(std::uint32_t start, std::uint32_t end, double share)
{
    std::uint32_t result = 0;
    for (int shift : {16, 8, 0}) {
        const double s = (start >> shift) & 0xFF;
        const double e = (end >> shift) & 0xFF;
        // Channels stay within 0..255 for shares within 0..1; the fraction is dropped.
        const auto channel = static_cast<std::uint32_t>(std::trunc(s + (e - s) * share));
        result |= (channel & 0xFF) << shift;
    }
    return result;
}

} // namespace

std::uint32_t BackgroundTint::at(std::uint32_t start, std::uint32_t end, double progress)
{
    return mix(start, end, progress);
}

double BackgroundTint::layer2Share(double progress)
{
    // The damping is strongest halfway: at progress 0.5, k is 1 - 0.8 = 0.2 and the share 0.875 *
    // 0.2 = 0.175. At 1, k is 1 again, so the layer reaches the end colour.
    const double k = 1 - 0.8 * easeOut(1 - std::abs(1 - 2 * progress));
    return easeOut(progress) * k;
}

std::uint32_t BackgroundTint::layer2At(std::uint32_t start, std::uint32_t end, double progress)
{
    return mix(start, end, layer2Share(progress));
}
