#include "content/DataFiles.h"

#include "engine/render/AssetPaths.h"

namespace content {

sd::JsonReader loadData(const std::string& file) {
    return sd::JsonReader::parseFile(sd::AssetPaths::data(file).string(), file);
}

}  // namespace content
