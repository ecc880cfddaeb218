#pragma once

#include "platform/display/Quad.h"
#include "platform/display/Texture.h"
#include "platform/display/TextureSmoothing.h"

#include <memory>

namespace display {

/// A quad that shows a texture, sized to the texture (its frame included). The colour of its
/// corners tints the picture (white shows it as it is). Its corners can be moved each frame
/// (`setVertexPosition`) to squash the picture.
class Image : public Quad {
public:
    /// An image of this texture (null: an empty image that draws nothing).
    explicit Image(TexturePtr texture);

    /// The texture shown.
    const TexturePtr& texture() const { return mTexture; }
    /// Shows another texture; the size and corners stay until `readjustSize`.
    void setTexture(TexturePtr texture);
    /// Resets the size and the four corners to the texture's.
    void readjustSize();
    /// Filtering when drawn scaled (bilinear by default).
    TextureSmoothing smoothing() const { return mSmoothing; }
    /// Sets the filtering.
    void setSmoothing(TextureSmoothing smoothing) { ChangeMark::assign(mSmoothing, smoothing); }

    void render(Renderer& renderer, const Matrix& transform, float alpha) override;
    /// Forgets the texture (borrowed: it is not released).
    void dispose() override;

private:
    TexturePtr mTexture;
    TextureSmoothing mSmoothing = TextureSmoothing::Bilinear;
};

/// Shared handle of an image.
using ImagePtr = std::shared_ptr<Image>;

} // namespace display
