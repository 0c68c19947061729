#pragma once
// AES-256 in ECB mode with PKCS7 padding (OpenSSL underneath), the cipher of the save files.
// The key is exactly 32 bytes (the UTF-8 bytes of a 32-character ASCII text). Cipher text is
// 16 × (⌊n / 16⌋ + 1) bytes for n bytes of plain text: a whole block of padding when n is a
// multiple of 16.
//
// Every failure comes back as a failed Result, never as garbage success: a key of the wrong
// length, cipher text that is empty or not whole blocks, bad Base64, and padding that does not
// check out after deciphering (which is what a wrong key or a damaged file almost always
// gives; about one wrong key in 256 yields valid-looking padding, so callers that read a
// format on top, such as JSON, still check what they get).
#include <cstddef>
#include <string>
#include <string_view>

#include "engine/platform/Result.h"

namespace sd {

class Cipher {
public:
    static constexpr std::size_t KeySize = 32;
    static constexpr std::size_t BlockSize = 16;

    /// Raw cipher bytes of `plain`.
    static Result<std::string> encrypt(std::string_view plain, std::string_view key);
    /// Plain bytes of raw cipher bytes.
    static Result<std::string> decrypt(std::string_view cipherBytes, std::string_view key);

    /// Base64 text of the cipher bytes of `plain`.
    static Result<std::string> encryptToBase64(std::string_view plain, std::string_view key);
    /// Plain bytes of the Base64 text of cipher bytes.
    static Result<std::string> decryptFromBase64(std::string_view text, std::string_view key);

    /// Cipher text length for `plainLength` bytes.
    static std::size_t cipherLength(std::size_t plainLength) {
        return BlockSize * (plainLength / BlockSize + 1);
    }
};

}  // namespace sd
