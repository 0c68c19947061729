#pragma once
// The buff table (content/data/buffs.json) read into the buff registry (BuffKinds), and the
// icons it names. Faults name the file and the key ("buffs.json: buffs[3].class: ...").
#include <vector>

#include "engine/render/Sprite.h"
#include "game/upgrades/BuffRow.h"

namespace sd {
class JsonReader;
}

namespace content {

/// The rows of a buff table; throws sd::JsonError on a row whose class nobody registered, a
/// number or kind given twice, two rows that give one icon number different art, or an amount
/// its class reads that is missing or not a number.
std::vector<BuffRow> readBuffTable(const sd::JsonReader& root);
/// buffs.json into BuffKinds (once per process; later calls do nothing).
void declareBuffKinds();
/// The icons of the table, indexed by icon_idx (an index no row names stays empty).
std::vector<sd::Sprite> buffIcons();

}  // namespace content
