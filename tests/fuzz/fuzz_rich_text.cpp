// The rich-text parser and the typing helper: any markup parses; the parse and the counting
// agree on the number of visible characters, effect spans stay inside the text, and a typed
// prefix of k characters shows k characters.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "engine/render/RichText.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view markup(reinterpret_cast<const char*>(data), size);
    sd::RichText rich = sd::RichText::parse(markup);
    const int length = rich.length();
    if (length != sd::RichText::visibleLength(markup)) std::abort();
    for (const auto& span : rich.effects())
        if (span.begin < 0 || span.begin > span.end || span.end > length) std::abort();
    (void)rich.plainText();
    for (int k : {0, length / 2, length}) {
        const std::string typed = sd::RichText::prefix(markup, k);
        if (sd::RichText::visibleLength(typed) != k) std::abort();
    }
    (void)sd::RichText::plain(markup);
    return 0;
}
