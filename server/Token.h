#pragma once
// A pilot's upload token: 128 random bits handed out once at registration, shown to the
// client as 32 hex digits. The server keeps only the SHA-256 of the token and compares
// hashes in constant time, so neither a copy of the database nor response timing gives
// away what a valid upload must carry.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace sd::board {

using TokenHash = std::array<std::uint8_t, 32>;

class Token {
public:
    /// A fresh random token from the operating system's generator.
    static Token generate();
    /// Parses 32 hex digits (either case); nullopt for anything else.
    static std::optional<Token> fromHex(std::string_view hex);

    std::string hex() const;
    TokenHash hash() const;

    /// Constant-time equality of two hashes.
    static bool sameHash(const TokenHash& a, const TokenHash& b);
    /// Random bytes from the operating system's generator (also used for hash keys).
    static void randomBytes(void* out, std::size_t n);

private:
    std::array<std::uint8_t, 16> bytes_{};
};

}  // namespace sd::board
