#pragma once

#include "Picture.h"
#include "PictureSpec.h"

namespace baker {

/// Draws the picture that the spec describes, at its size. Throws std::runtime_error naming the
/// picture and its table line for an unknown recipe or a bad option.
Picture drawPicture(const PictureSpec& spec);

}  // namespace baker
