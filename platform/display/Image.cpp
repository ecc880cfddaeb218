#include "platform/display/Image.h"

#include "platform/display/Renderer.h"

namespace display {

Image::Image(TexturePtr texture)
    : Quad(texture ? texture->width() : 0, texture ? texture->height() : 0, 0xFFFFFF), mTexture(std::move(texture))
{
    readjustSize();
}

void Image::setTexture(TexturePtr texture)
{
    mTexture = std::move(texture);
    ChangeMark::raise();
    readjustSize();
}

void Image::readjustSize()
{
    // The image measures the texture's frame; a trimmed region is moved inside it when drawn.
    const float w = mTexture ? mTexture->width() : 0;
    const float h = mTexture ? mTexture->height() : 0;
    auto& v = mutableVertices();
    v[0].x = 0, v[0].y = 0, v[0].u = 0, v[0].v = 0;
    v[1].x = w, v[1].y = 0, v[1].u = 1, v[1].v = 0;
    v[2].x = 0, v[2].y = h, v[2].u = 0, v[2].v = 1;
    v[3].x = w, v[3].y = h, v[3].u = 1, v[3].v = 1;
}

void Image::render(Renderer& renderer, const Matrix& transform, float alpha)
{
    if (!mTexture || mTexture->isDisposed())
        return;
    const auto& frame = mTexture->frame();
    if (!frame) {
        renderer.addQuad(vertices(), transform, alpha, mTexture, mSmoothing);
        return;
    }
    // Frame margins: frame.x and frame.y are where the frame starts relative to the region
    // (negative when the region was trimmed on the left or top).
    std::array<Vertex, 4> v = vertices();
    const float deltaRight = frame->width + frame->x - mTexture->region().width;
    const float deltaBottom = frame->height + frame->y - mTexture->region().height;
    v[0].x -= frame->x, v[0].y -= frame->y;
    v[1].x -= deltaRight, v[1].y -= frame->y;
    v[2].x -= frame->x, v[2].y -= deltaBottom;
    v[3].x -= deltaRight, v[3].y -= deltaBottom;
    renderer.addQuad(v, transform, alpha, mTexture, mSmoothing);
}

void Image::dispose()
{
    mTexture.reset();
    Quad::dispose();
}

} // namespace display
