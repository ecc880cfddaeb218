#pragma once

#include "platform/display/DisplayObjectContainer.h"
#include "platform/display/TouchProcessor.h"

#include <cstdint>
#include <memory>

namespace display {

/// The root of the display list: its logical size (640 wide in this game), the background
/// colour, and the place where touches enter. Stage-wide listeners are listeners on the stage:
/// every touch event bubbles up to it. It cannot be moved, scaled or turned.
class Stage : public DisplayObjectContainer {
public:
    /// A stage of this logical size.
    Stage(float width, float height, std::uint32_t color = 0x000000);

    /// Logical width.
    float stageWidth() const { return mWidth; }
    /// Logical height.
    float stageHeight() const { return mHeight; }
    /// Changes the logical size.
    void setStageSize(float width, float height);
    /// Background colour, 0xRRGGBB.
    std::uint32_t color() const { return mColor; }
    /// Sets the background colour.
    void setColor(std::uint32_t color) { ChangeMark::assign(mColor, color); }

    /// Sends "enterFrame" with the passed time to every object on the stage that listens.
    void advanceTime(double passedTime);
    /// Touch input in stage units.
    TouchProcessor& touchProcessor() { return mTouches; }

    /// Anything within the stage's area that is not hit by a child hits the stage itself.
    DisplayObject* hitTest(Point local) override;
    /// The stage's area.
    Rectangle getBounds(const DisplayObject* targetSpace) const override;
    /// Drops the touches (which hold their targets, the stage among them) and disposes the tree.
    void dispose() override;

private:
    float mWidth;
    float mHeight;
    std::uint32_t mColor;
    TouchProcessor mTouches;
};

} // namespace display
