#pragma once

#include "platform/display/Image.h"
#include "platform/display/Quad.h"
#include "platform/display/Sprite.h"
#include "platform/display/Texture.h"

#include <string>

/// The loading bar: a half-transparent black rounded background drawn at run time, with a light
/// grey gradient bar inside that grows from the left edge as the ratio goes from 0 to 1. The
/// background is drawn at the display's content scale and registered for restoration after a
/// lost GPU context under `TEXTURE_ID`; only one bar exists at a time.
class ProgressBar : public display::Sprite {
public:
    /// The restoration id of the background texture.
    static inline const std::string TEXTURE_ID = "ProgressBar";

    /// A bar of this size in stage units; the padding around the bar and the corner radius are
    /// 0.2 of the height.
    ProgressBar(int width, int height);

    /// The bar's width as a fraction of its full width, clamped to 0..1.
    void setRatio(double value);
    /// The bar's current fraction.
    double ration() const;

    /// The background image (child 0).
    const display::ImagePtr& background() const { return mBackground; }
    /// The bar (child 1).
    const display::QuadPtr& bar() const { return mBar; }

    /// Removes and disposes the bar and the background, clears the texture's registration and
    /// releases it, then disposes the sprite.
    void dispose() override;

private:
    display::ImagePtr mBackground;
    display::QuadPtr mBar;
    display::TexturePtr mTexture;
};
