/*
 * Enciphers or deciphers a whole message in one go: the public functions all lead to run(), which
 * checks sizes, then takes an OpenSSL context through init, update and final. The Base64 variants
 * add only the text step around it, and a failure in either step is handed back as it is. Nothing
 * is kept between calls.
 */
#include "engine/platform/Cipher.h"

#include <openssl/evp.h>

#include <memory>

#include "engine/platform/Base64.h"

namespace sd {

namespace {

struct CtxFree {
    void operator()(EVP_CIPHER_CTX* c) const { EVP_CIPHER_CTX_free(c); }
};

Result<std::string> run(std::string_view input, std::string_view key, bool encrypting) {
    using R = Result<std::string>;
    if (key.size() != Cipher::KeySize)
        return R::failure("cipher key must be 32 bytes, not " + std::to_string(key.size()));
    // Only deciphering refuses empty input; an empty plain text is valid and becomes one block of
    // padding.
    if (!encrypting && (input.empty() || input.size() % Cipher::BlockSize != 0))
        return R::failure("cipher text length " + std::to_string(input.size()) +
                          " is not a whole number of 16-byte blocks");
    std::unique_ptr<EVP_CIPHER_CTX, CtxFree> ctx(EVP_CIPHER_CTX_new());
    if (!ctx) return R::failure("cipher: out of memory");
    const auto* k = reinterpret_cast<const unsigned char*>(key.data());
    if (EVP_CipherInit_ex(ctx.get(), EVP_aes_256_ecb(), nullptr, k, nullptr, encrypting ? 1 : 0) !=
        1)
        return R::failure("cipher: initialisation failed");
    EVP_CIPHER_CTX_set_padding(ctx.get(), 1);  // PKCS7

    // Padding can add up to a full block: 16 plain bytes need 32 here. The surplus is cut off at
    // the end.
    std::string out(input.size() + Cipher::BlockSize, '\0');
    int n1 = 0;
    int n2 = 0;
    auto* o = reinterpret_cast<unsigned char*>(out.data());
    if (EVP_CipherUpdate(ctx.get(), o, &n1, reinterpret_cast<const unsigned char*>(input.data()),
                         static_cast<int>(input.size())) != 1)
        return R::failure("cipher: update failed");
    // The final call continues where update stopped. Enciphering 20 bytes, update writes 16 and
    // final the padded other 16. Deciphering, update holds back the last block so that final can
    // check and strip its padding.
    if (EVP_CipherFinal_ex(ctx.get(), o + n1, &n2) != 1)
        return R::failure(encrypting ? "cipher: final block failed"
                                     : "bad padding after deciphering (wrong key or damaged data)");
    out.resize(static_cast<std::size_t>(n1 + n2));
    return out;
}

}  // namespace

Result<std::string> Cipher::encrypt(std::string_view plain, std::string_view key) {
    return run(plain, key, true);
}

Result<std::string> Cipher::decrypt(std::string_view cipherBytes, std::string_view key) {
    return run(cipherBytes, key, false);
}

Result<std::string> Cipher::encryptToBase64(std::string_view plain, std::string_view key) {
    auto c = encrypt(plain, key);
    if (!c) return c;
    return Base64::encode(c.value());
}

Result<std::string> Cipher::decryptFromBase64(std::string_view text, std::string_view key) {
    // Damaged text stops here, before the key is looked at.
    auto bytes = Base64::decode(text);
    if (!bytes) return bytes;
    return decrypt(bytes.value(), key);
}

}  // namespace sd
