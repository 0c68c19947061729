/*
 * Brings configured web origins to one spelling and builds the header lines that let pages from
 * them read answers. The constructor passes each configured text through normalize and keeps the
 * result once. At request time allows compares the Origin header with that list without
 * normalizing it, so a differently spelled header does not match. answerHeaders makes that test
 * itself, while preflightHeaders names whatever origin it is given, so its caller must ask allows
 * first.
 */
#include "server/CrossOrigin.h"

#include <algorithm>
#include <stdexcept>

namespace sd::board {
namespace {

char lower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool hostChar(char c) {
    return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.';
}

}  // namespace

std::optional<std::string> CrossOrigin::normalize(std::string_view text) {
    std::string s;
    s.reserve(text.size());
    for (char c : text) s += c;
    // Just one slash goes: a host followed by two keeps the second, which then fails the host
    // character test.
    if (s.ends_with('/')) s.pop_back();
    std::size_t schemeEnd = s.find("://");
    if (schemeEnd == std::string::npos) return std::nullopt;
    for (std::size_t i = 0; i < schemeEnd; ++i) s[i] = lower(s[i]);
    std::string_view scheme(s.data(), schemeEnd);
    if (scheme != "http" && scheme != "https") return std::nullopt;

    // The host first runs to the end of the text, so a path, query or user part stays inside the
    // host or port and is refused by the character tests there.
    std::size_t hostStart = schemeEnd + 3, hostEnd = s.size();
    std::size_t portStart = std::string::npos;
    // An IPv6 literal has colons of its own, so the colon before a port is looked for only after
    // the closing bracket.
    if (hostStart < s.size() && s[hostStart] == '[') {  // an IPv6 literal
        std::size_t close = s.find(']', hostStart);
        if (close == std::string::npos) return std::nullopt;
        for (std::size_t i = hostStart + 1; i < close; ++i) {
            s[i] = lower(s[i]);
            char c = s[i];
            if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || c == ':' || c == '.'))
                return std::nullopt;
        }
        if (close == hostStart + 1) return std::nullopt;
        hostEnd = close + 1;
        if (hostEnd < s.size()) {
            if (s[hostEnd] != ':') return std::nullopt;
            portStart = hostEnd + 1;
        }
    } else {
        std::size_t colon = s.find(':', hostStart);
        if (colon != std::string::npos) {
            hostEnd = colon;
            portStart = colon + 1;
        }
        if (hostEnd == hostStart) return std::nullopt;
        for (std::size_t i = hostStart; i < hostEnd; ++i) {
            s[i] = lower(s[i]);
            if (!hostChar(s[i])) return std::nullopt;
        }
        if (s[hostStart] == '.' || s[hostEnd - 1] == '.') return std::nullopt;
    }
    if (portStart != std::string::npos) {
        std::string_view port(s.data() + portStart, s.size() - portStart);
        // The length limit comes before the conversion, so std::stol sees at most 99999 and cannot
        // go out of range. A port such as 65536 passes here and fails the range test below.
        if (port.empty() || port.size() > 5 ||
            !std::all_of(port.begin(), port.end(), [](char c) { return c >= '0' && c <= '9'; }))
            return std::nullopt;
        long n = std::stol(std::string(port));
        if (n < 1 || n > 65535) return std::nullopt;
    }
    return s;
}

CrossOrigin::CrossOrigin(const std::vector<std::string>& origins) {
    for (const std::string& o : origins) {
        auto normal = normalize(o);
        if (!normal)
            throw std::invalid_argument("--allow-origin：" + o +
                                        " 不是网页来源（应为 https://主机[:端口]）");
        // Compared after normalizing, so two spellings that differ in host case or a final slash
        // take one entry.
        if (std::find(origins_.begin(), origins_.end(), *normal) == origins_.end())
            origins_.push_back(std::move(*normal));
    }
}

bool CrossOrigin::allows(std::string_view origin) const {
    return std::find(origins_.begin(), origins_.end(), origin) != origins_.end();
}

std::string CrossOrigin::answerHeaders(std::string_view origin) const {
    // With no origins configured the answer does not vary by Origin, so even the Vary line is left
    // out.
    if (!enabled()) return {};
    // Caches must keep the answers to different pages apart.
    std::string h = "Vary: Origin\r\n";
    if (allows(origin)) {
        h += "Access-Control-Allow-Origin: ";
        h += origin;
        h += "\r\nAccess-Control-Expose-Headers: Retry-After\r\n";
    }
    return h;
}

std::string CrossOrigin::preflightHeaders(std::string_view origin,
                                          std::string_view methods) const {
    std::string h = "Access-Control-Allow-Origin: ";
    h += origin;
    h += "\r\nAccess-Control-Allow-Methods: ";
    h += methods;
    h += "\r\nAccess-Control-Allow-Headers: Content-Type\r\nAccess-Control-Max-Age: ";
    h += std::to_string(kPreflightMaxAge);
    h += "\r\nVary: Origin\r\n";
    return h;
}

}  // namespace sd::board
