#pragma once

#include <cstdint>
#include <string>

/// The coloured background's operations as the screens use them: which set's tiles it shows and
/// how it is tinted. The root hands it out (`TalvoroGame::backgroundControl`) while the game runs.
class BackgroundControl {
public:
    virtual ~BackgroundControl() = default;

    /// Builds the tile layers of a background record and tints them at progress 0.
    virtual void loadBackgroundSet(const std::string& setID) = 0;
    /// Tints at once with the record's colour at a progress 0..1.
    virtual void setBackgroundColor(double percent) = 0;
    /// Tints at once with a colour 0xRRGGBB.
    virtual void setToBackgroundColor(std::uint32_t newColor) = 0;
    /// Animates the tint to the record's colour at a progress over `time` seconds.
    virtual void animateToBackgroundColor(double percent, double time) = 0;
    /// Blinks the tint to a colour and back, then restores the colour it had.
    virtual void flashBackgroundColor(std::uint32_t desiredColor, double time, int repeatCount, bool reverse) = 0;
};
