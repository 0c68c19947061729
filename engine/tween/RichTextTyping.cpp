#include "engine/tween/RichTextTyping.h"

#include <vector>

namespace sd {
namespace {

// The tags the text renderer understands (engine/render/RichText.h). Anything else in angle
// brackets is shown there as plain text, so it is typed here as plain text too.
constexpr std::string_view kTagNames[] = {"color", "b", "size", "shake"};

bool knownTag(std::string_view name) {
    for (std::string_view k : kTagNames)
        if (k == name) return true;
    return false;
}

bool isNameStart(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}
bool isNameChar(char c) {
    return isNameStart(c) || (c >= '0' && c <= '9') || c == '_' || c == '-';
}

struct Tag {
    size_t length = 0;      // bytes from '<' to '>' inclusive; 0 when not a tag
    std::string_view name;  // "color" for <color=...> and </color>
    bool closing = false;   // </name>
};

// Reads a tag starting at text[i] == '<'.
Tag readTag(std::string_view text, size_t i) {
    Tag t;
    size_t j = i + 1;
    if (j < text.size() && text[j] == '/') {
        t.closing = true;
        ++j;
    }
    const size_t nameBegin = j;
    if (j >= text.size() || !isNameStart(text[j])) return {};
    while (j < text.size() && isNameChar(text[j])) ++j;
    t.name = text.substr(nameBegin, j - nameBegin);
    if (!knownTag(t.name)) return {};
    if (!t.closing && j < text.size() && text[j] == '=') {
        // A value: anything up to '>' that is not another tag or a line break.
        while (j < text.size() && text[j] != '>') {
            if (text[j] == '<' || text[j] == '\n') return {};
            ++j;
        }
    }
    if (j >= text.size() || text[j] != '>') return {};
    t.length = j - i + 1;
    return t;
}

// Bytes of the UTF-8 sequence starting at text[i]; a malformed byte counts as one character.
size_t codePointLength(std::string_view text, size_t i) {
    const auto b = static_cast<unsigned char>(text[i]);
    size_t n = 1;
    if (b >= 0xF0 && b <= 0xF4)
        n = 4;
    else if (b >= 0xE0)
        n = 3;
    else if (b >= 0xC2 && b <= 0xDF)
        n = 2;
    if (b >= 0xF5) n = 1;
    if (i + n > text.size()) return 1;
    for (size_t k = 1; k < n; ++k)
        if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80) return 1;
    return n;
}

}  // namespace

int richTextVisibleLength(std::string_view text) {
    int count = 0;
    size_t i = 0;
    while (i < text.size()) {
        if (text[i] == '<') {
            if (Tag t = readTag(text, i); t.length) {
                i += t.length;
                continue;
            }
        }
        i += codePointLength(text, i);
        ++count;
    }
    return count;
}

void richTextPrefix(std::string_view text, int count, std::string& out) {
    out.clear();
    if (count <= 0) return;
    // Names of the tags open at the cut, outermost first (views into `text`).
    thread_local std::vector<std::string_view> open;
    open.clear();
    int shown = 0;
    size_t i = 0;
    size_t cut = 0;     // just after the last character shown
    bool more = false;  // a visible character follows the cut
    while (i < text.size()) {
        if (text[i] == '<') {
            if (Tag t = readTag(text, i); t.length) {
                if (shown < count) {
                    if (t.closing) {
                        for (size_t k = open.size(); k-- > 0;)
                            if (open[k] == t.name) {
                                open.erase(open.begin() + static_cast<std::ptrdiff_t>(k));
                                break;
                            }
                    } else {
                        open.push_back(t.name);
                    }
                }
                i += t.length;
                continue;
            }
        }
        if (shown == count) {
            more = true;
            break;
        }
        i += codePointLength(text, i);
        cut = i;
        ++shown;
    }
    if (!more) {
        out.assign(text);  // everything shown: the text exactly as written
        return;
    }
    out.append(text.substr(0, cut));
    for (size_t k = open.size(); k-- > 0;) {
        out += "</";
        out.append(open[k]);
        out += '>';
    }
}

std::string richTextPrefix(std::string_view text, int count) {
    std::string out;
    richTextPrefix(text, count, out);
    return out;
}

}  // namespace sd
