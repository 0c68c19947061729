#pragma once
// Designer data: content/data/<name>.json, read with errors that name the file and the key
// ("ship.json: lv_needExp[2]: expected an integer"). Each file is parsed once per process;
// every reader of it shares what was looked up, so that once the game's content is built the
// keys nobody read can be reported ("bullets.json: drag2: unknown key (ignored)").
#include <string>

#include "engine/platform/JsonReader.h"

namespace content {

/// content/data/<file>, parsed on first use; throws sd::JsonError naming the file on any fault.
sd::JsonReader loadData(const std::string& file);

/// Logs each key of the data files read so far that no reader looked up (each once per
/// process); returns how many were logged now. The game scene's builder calls it at its end.
int reportUnknownDataKeys();

}  // namespace content
