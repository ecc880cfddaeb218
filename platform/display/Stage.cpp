/*
 * Anchors the display tree: time enters here and is broadcast as an event, and the logical size
 * limits both hit testing and the reported bounds, whatever the children cover.
 */
#include "platform/display/Stage.h"

#include "platform/display/EnterFrameEvent.h"

namespace display {

Stage::Stage(float width, float height, std::uint32_t color)
    : mWidth(width), mHeight(height), mColor(color), mTouches(*this)
{
}

void Stage::setStageSize(float width, float height)
{
    ChangeMark::assign(mWidth, width);
    ChangeMark::assign(mHeight, height);
}

void Stage::advanceTime(double passedTime)
{
    EnterFrameEvent event(passedTime);
    broadcastEvent(event);
}

DisplayObject* Stage::hitTest(Point local)
{
    if (!visible() || !touchable())
        return nullptr;
    // The far edges count as inside: on a 640 wide stage x = 640 still hits, while 640.5 misses.
    if (local.x < 0 || local.y < 0 || local.x > mWidth || local.y > mHeight)
        return nullptr;
    if (DisplayObject* hit = DisplayObjectContainer::hitTest(local))
        return hit;
    return this;
}

Rectangle Stage::getBounds(const DisplayObject* targetSpace) const
{
    return getTransformationMatrix(targetSpace).transformBounds({0, 0, mWidth, mHeight});
}

void Stage::dispose()
{
    mTouches.forgetAll();
    DisplayObjectContainer::dispose();
}

} // namespace display
