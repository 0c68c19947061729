#pragma once
// Designer data: content/data/<name>.json, read with errors that name the file and the key
// ("ship.json: lv_needExp[2]: expected an integer").
#include <string>

#include "engine/platform/JsonReader.h"

namespace content {

/// Parses content/data/<file>; throws sd::JsonError naming the file on any fault.
sd::JsonReader loadData(const std::string& file);

}  // namespace content
