/*
 * Draws 16 random bytes through OpenSSL, converts them to and from hex text, and hashes the raw
 * bytes rather than the hex, so upper-case and lower-case spellings of one token give the same
 * hash.
 */
#include "server/Token.h"

#include <openssl/crypto.h>
#include <openssl/rand.h>
#include <openssl/sha.h>

#include <stdexcept>

namespace sd::board {

void Token::randomBytes(void* out, std::size_t n) {
    // RAND_bytes returns 1 only on success; throwing otherwise keeps generate() from handing out
    // the zero bytes a Token starts with.
    if (RAND_bytes(static_cast<unsigned char*>(out), static_cast<int>(n)) != 1)
        throw std::runtime_error("随机数生成失败");
}

Token Token::generate() {
    Token t;
    randomBytes(t.bytes_.data(), t.bytes_.size());
    return t;
}

std::optional<Token> Token::fromHex(std::string_view hex) {
    if (hex.size() != 32) return std::nullopt;
    auto nibble = [](char c) -> int {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        return -1;
    };
    Token t;
    for (std::size_t i = 0; i < 16; ++i) {
        int hi = nibble(hex[2 * i]), lo = nibble(hex[2 * i + 1]);
        if (hi < 0 || lo < 0) return std::nullopt;
        // Both digits are 0 to 15 here, so the result fits a byte: "a7" gives 10 * 16 + 7 = 167.
        t.bytes_[i] = static_cast<std::uint8_t>(hi * 16 + lo);
    }
    return t;
}

std::string Token::hex() const {
    static const char* digits = "0123456789abcdef";
    std::string s;
    s.reserve(32);
    for (std::uint8_t b : bytes_) {
        s += digits[b >> 4];
        s += digits[b & 15];
    }
    return s;
}

TokenHash Token::hash() const {
    TokenHash h;
    SHA256(bytes_.data(), bytes_.size(), h.data());
    return h;
}

bool Token::sameHash(const TokenHash& a, const TokenHash& b) {
    return CRYPTO_memcmp(a.data(), b.data(), a.size()) == 0;
}

}  // namespace sd::board
