#pragma once
// The robot's two pools of lines (kill chatter and parting words) and the small text rules its
// speech line follows. Lengths here are UTF-16 code units, as the robot's caret and its chatter
// pieces have always counted them: a Chinese character is one unit, a character outside the
// basic plane (none of the game's lines has one) is two.
#include <string>
#include <string_view>
#include <vector>

namespace robotlines {

/// The 20 lines of chatter after a kill, in order. The last one is never drawn.
std::vector<std::string> randomChats();
/// The 9 parting lines after a death, in order. The last one is never drawn.
std::vector<std::string> deadStr();

/// Length in UTF-16 code units.
int utf16Length(std::string_view s);
/// Consecutive pieces of `units` UTF-16 code units each (the last one may be shorter); a
/// character is never split. An empty text gives no pieces.
std::vector<std::string> cutPieces(std::string_view s, int units);
/// True when the text has nothing but white space (ASCII white space and the ideographic
/// space U+3000), or nothing at all.
bool isBlank(std::string_view s);

}  // namespace robotlines
