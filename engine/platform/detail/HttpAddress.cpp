/*
 * Splits an http or https address into its connection part and request target, returning nothing
 * when the scheme or host is unusable. Only the target is escaped; the authority is kept as
 * written.
 */
#include "engine/platform/detail/HttpAddress.h"

#include <algorithm>
#include <string_view>

namespace sd::detail {

namespace {

// '%' is not in the list, so an existing "%20" is not encoded twice.
bool needsEscape(unsigned char c) {
    if (c <= 0x20 || c >= 0x7F) return true;
    return std::string_view("\"<>\\^`{|}").find(static_cast<char>(c)) != std::string_view::npos;
}

std::string escapeLeftovers(std::string_view path) {
    static const char* hex = "0123456789ABCDEF";
    std::string out;
    // The unsigned type keeps the two hex digit indexes within 0..15; a byte of 0xC3 becomes
    // "%C3".
    for (unsigned char c : path) {
        if (needsEscape(c)) {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        } else {
            out += static_cast<char>(c);
        }
    }
    return out;
}

}  // namespace

std::optional<HttpAddress> parseHttpAddress(const std::string& url) {
    auto sep = url.find("://");
    if (sep == std::string::npos) return std::nullopt;
    std::string scheme = url.substr(0, sep);
    std::transform(scheme.begin(), scheme.end(), scheme.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (scheme != "http" && scheme != "https") return std::nullopt;
    std::size_t hostStart = sep + 3;
    std::size_t hostEnd = url.find_first_of("/?#", hostStart);
    std::string authority = url.substr(
        hostStart, hostEnd == std::string::npos ? std::string::npos : hostEnd - hostStart);
    // Refuses an empty host, a bare port such as ":80", and user info before an '@'.
    if (authority.empty() || authority.front() == ':' ||
        authority.find_first_of(" @") != std::string::npos)
        return std::nullopt;
    std::string rest = hostEnd == std::string::npos ? "" : url.substr(hostEnd);
    if (auto hash = rest.find('#'); hash != std::string::npos) rest.resize(hash);
    if (rest.empty() || rest.front() == '?') rest = "/" + rest;
    return HttpAddress{scheme + "://" + authority, escapeLeftovers(rest)};
}

}  // namespace sd::detail
