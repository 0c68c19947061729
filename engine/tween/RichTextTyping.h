#pragma once
// Typing rich text character by character without ever showing half a tag.
//
// A rich text mixes visible characters with the tags the text renderer knows (see
// engine/render/RichText.h): `<color=...>`, `<b>`, `<size=...>`, `<shake>` and their closings,
// for example "警告：<color=#ff0000>危险</color>" or "我的头好 <shake>痛 </shake>啊". Visible
// characters are counted as UTF-8 code points (one Chinese character is one); tags count for
// nothing. Anything else in angle brackets ("a < b", "<i>") is shown by the renderer as it is,
// so here it is ordinary visible text too.
//
// The prefix after n visible characters keeps every tag met before the n-th character whole,
// leaves out tags that would only open after it, and closes the tags still open, innermost
// first, so the renderer always gets balanced markup:
//     richTextPrefix("警告：<color=#ff0000>危险</color>", 4) == "警告：<color=#ff0000>危</color>"
// Once n reaches the visible length the text comes back unchanged, byte for byte.
#include <string>
#include <string_view>

namespace sd {

/// Number of visible characters (code points outside tags).
int richTextVisibleLength(std::string_view text);

/// The first `count` visible characters of `text` with their tags (see above).
std::string richTextPrefix(std::string_view text, int count);

/// Same, written into `out` (its storage is reused: no allocation once it is large enough).
void richTextPrefix(std::string_view text, int count, std::string& out);

}  // namespace sd
