#pragma once
// The samples' own sprites (samples/art/*.svg), loaded by file name.
#include <string_view>

#include "engine/render/Sprite.h"

namespace sd::samples {

/// samples/art/<file>; throws naming the file when it is missing.
Sprite sampleSprite(std::string_view file);

}  // namespace sd::samples
