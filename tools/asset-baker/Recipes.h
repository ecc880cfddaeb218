#pragma once

#include "Picture.h"
#include "PictureEntry.h"

namespace baker {

/// Draws the picture that the entry describes, at its size. Throws std::runtime_error naming the
/// picture and its table line for an unknown recipe or a bad option.
Picture drawPicture(const PictureEntry& entry);

} // namespace baker
