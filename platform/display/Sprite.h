#pragma once

#include "platform/display/DisplayObjectContainer.h"

#include <memory>

namespace display {

/// The plain container that screens and widgets are built from.
class Sprite : public DisplayObjectContainer {
public:
    Sprite() = default;
};

/// Shared handle of a sprite.
using SpritePtr = std::shared_ptr<Sprite>;

} // namespace display
