/*
 * Resolves art names against the asset root, so loading doesn't depend on the working directory.
 */
#include "samples/SampleArt.h"

#include <string>

#include "engine/render/AssetPaths.h"

namespace sd::samples {

Sprite sampleSprite(std::string_view file) {
    return Sprite::loadFile(AssetPaths::underRoot("samples/art/" + std::string(file)));
}

}  // namespace sd::samples
