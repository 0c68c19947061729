#pragma once
// Text escapes shared by the game's client side and the leaderboard server: a JSON string
// literal, and percent-encoding of form fields and query values (RFC 3986 unreserved
// characters kept, every other byte as %XX, so UTF-8 text such as "测试 a&b" survives).
#include <string>
#include <string_view>

namespace sd::escape {

/// Appends `s` as a quoted JSON string (quotes, backslashes and control characters escaped).
void appendJsonString(std::string& out, std::string_view s);
/// `s` with every byte but A-Z a-z 0-9 - . _ ~ written as %XX (capital hex digits).
std::string percentEncode(std::string_view s);

}  // namespace sd::escape
