#include "platform/display/Touch.h"

#include "platform/display/DisplayObject.h"
#include "platform/display/DisplayObjectContainer.h"

namespace display {

Point Touch::getLocation(const DisplayObject* space) const { return space ? space->globalToLocal(mGlobal) : mGlobal; }

Point Touch::getPreviousLocation(const DisplayObject* space) const
{
    return space ? space->globalToLocal(mPreviousGlobal) : mPreviousGlobal;
}

bool Touch::isTouching(const DisplayObject* object) const
{
    if (!mTarget || !object)
        return false;
    if (mTarget.get() == object)
        return true;
    const auto* container = dynamic_cast<const DisplayObjectContainer*>(object);
    return container && container->contains(mTarget.get());
}

} // namespace display
