/*
 * Builds a two-layer bar once, a rounded background under a quad, and afterwards shows progress
 * purely by changing the quad's horizontal scale, so no pixels are redrawn.
 */
#include "UI/widgets/ProgressBar.h"

#include "Scenes/ScreenContext.h"

#include "platform/display/PixelImage.h"

#include <algorithm>

ProgressBar::ProgressBar(int width, int height)
{
    const float scale = ScreenContext::contentScaleFactor();
    // In stage units: a 100 by 20 bar gets a padding of 4, so the inner quad is 92 by 12 at (4,
    // 4).
    const float padding = static_cast<float>(height) * 0.2f;
    const float pixelWidth = static_cast<float>(width) * scale;
    const float pixelHeight = static_cast<float>(height) * scale;
    const float corner = padding * scale * 2;

    display::PixelImage pixels(static_cast<int>(pixelWidth), static_cast<int>(pixelHeight));
    pixels.fillRoundedRect(0, 0, pixelWidth, pixelHeight, corner, corner, 0x000000, 0.5f);
    mTexture = display::Texture::fromPixels(pixels, scale);
    // Must follow `fromPixels`, because the pixels are moved away here.
    ScreenContext::keepForRestore(mTexture, TEXTURE_ID, std::move(pixels));

    mBackground = std::make_shared<display::Image>(mTexture);
    addChild(mBackground);

    mBar = std::make_shared<display::Quad>(static_cast<float>(width) - 2 * padding,
                                           static_cast<float>(height) - 2 * padding, 0xEEEEEE);
    // Two vertices darker than the other two make the gradient.
    mBar->setVertexColor(2, 0xAAAAAA);
    mBar->setVertexColor(3, 0xAAAAAA);
    mBar->setPosition(padding, padding);
    mBar->setScaleX(0);
    addChild(mBar);
}

void ProgressBar::setRatio(double value) { mBar->setScaleX(static_cast<float>(std::clamp(value, 0.0, 1.0))); }

double ProgressBar::ration() const { return mBar->scaleX(); }

void ProgressBar::dispose()
{
    // Both children go before the texture that the background draws from.
    mBar->removeFromParent(true);
    mBackground->removeFromParent(true);
    ScreenContext::forgetForRestore(TEXTURE_ID, mTexture);
    // Released here too: where the registry does nothing (no lost-context handling) it keeps no
    // pixels and releases nothing, and a second release is harmless.
    mTexture->dispose();
    Sprite::dispose();
}
