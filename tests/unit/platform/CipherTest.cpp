// AES-256-ECB/PKCS7 and Base64 against vectors made with the openssl command line:
//   printf '%s' TEXT | openssl enc -aes-256-ecb -K <hex of the key> -nosalt -base64 -A
#include <gtest/gtest.h>

#include <string>

#include "engine/platform/Base64.h"
#include "engine/platform/Cipher.h"

using namespace sd;

namespace {

// Compares Cipher and Base64 with fixed results from the openssl command line, then feeds them
// damaged input. Each vector is encrypted and decrypted separately against the stored text, so an
// error that cancels out in a round trip still shows. The failure tests start from the first
// vector and change one thing at a time, expecting an error result that names the cause.
const std::string kSaveKey = "sd7Qm2VxK9pL4tRw8ZcN3bHf6JyT1eUa";
const std::string kOtherKey = "0123456789ABCDEF0123456789ABCDEF";

struct Vector {
    std::string key;
    std::string plain;
    std::string base64;
};

const Vector kVectors[] = {
    {kSaveKey, R"({"part":3,"score":120})", "FzAvraYGRrfhdbM/qAdyWiBUi4nezoM7y4nTjarewtQ="},
    // 16 bytes of JSON: a whole block of padding, 32 cipher bytes, 44 Base64 characters.
    {kSaveKey, R"({"ScreenSize":1})", "bSrNPS7G+dGZ1ox1QW8xB7JVbNcZpyCPuHaWrCL8GhA="},
    {kSaveKey, "", "slVs1xmnII+4dpasIvwaEA=="},
    {kSaveKey, "测试 a&b", "dYeD78FqNDXlgPMTfXnsOg=="},
    {kSaveKey, "0123456789abcdef0123456789abcdef",
     "13eTR1Ra6g7VuZ08ae8sEdd3k0dUWuoO1bmdPGnvLBGyVWzXGacgj7h2lqwi/BoQ"},
    {kOtherKey, R"({"part":3,"score":120})", "3u6f79phTW1HduU9m9SN6T46GvI6aGajQv/NbFWEZGY="},
    {kOtherKey, "[3,1]", "CDXtmJt5N3qeQx45WJSxqA=="},
    {kOtherKey, "The quick brown fox jumps over the lazy dog, 48 bytes long!!",
     "qffG58DUq+z/hh3tbEYiETarMcfq1MArDg3LFdTCRm5FRu8ELP3R4u+Omisqj0Q67DJkl0wF5lUlFb+0zQAykw=="},
};

}  // namespace

TEST(Cipher, MatchesTheOpensslCommandLineBothWays) {
    for (const Vector& v : kVectors) {
        auto enc = Cipher::encryptToBase64(v.plain, v.key);
        ASSERT_TRUE(enc.ok()) << enc.error();
        EXPECT_EQ(enc.value(), v.base64) << v.plain;
        // Padding always adds 1 to 16 bytes, and Base64 turns each started group of 3 bytes into 4
        // characters. The first text has 22 bytes, which gives 32 cipher bytes and 44 characters.
        EXPECT_EQ(enc.value().size(), Base64::encodedLength(Cipher::cipherLength(v.plain.size())));
        auto dec = Cipher::decryptFromBase64(v.base64, v.key);
        ASSERT_TRUE(dec.ok()) << dec.error();
        EXPECT_EQ(dec.value(), v.plain);
    }
    EXPECT_EQ(Cipher::cipherLength(16), 32u);
    EXPECT_EQ(Base64::encodedLength(32), 44u);
}

TEST(Cipher, FailuresAreReportedNeverGarbage) {
    struct Case {
        const char* what;
        std::string text;
        std::string key;
        const char* error;
    };
    const std::string good = kVectors[0].base64;
    // Each row is built to reach one particular check. The cut-off row keeps a whole valid block,
    // but its plain text ends in the letter e (101), which is no padding length from 1 to 16. The
    // line break replaces a character instead of being added, so the length stays a multiple of 4
    // and the alphabet check has to catch it.
    const Case cases[] = {
        {"wrong key", good, kOtherKey, "bad padding"},
        {"short key", good, "short", "32 bytes"},
        {"long key", good, kSaveKey + "x", "32 bytes"},
        {"last block cut off", Base64::encode(Base64::decode(good).value().substr(0, 16)), kSaveKey,
         "bad padding"},
        {"empty", "", kSaveKey, "16-byte blocks"},
        {"not whole blocks", Base64::encode("0123456789"), kSaveKey, "16-byte blocks"},
        {"not Base64", "####" + good.substr(4), kSaveKey, "outside the alphabet"},
        {"line break", good.substr(0, 20) + "\n" + good.substr(21), kSaveKey,
         "outside the alphabet"},
        {"truncated Base64", good.substr(0, 43), kSaveKey, "multiple of 4"},
    };
    for (const Case& c : cases) {
        auto r = Cipher::decryptFromBase64(c.text, c.key);
        EXPECT_FALSE(r.ok()) << c.what;
        // Only a part of the message is compared, so the rest of its wording can change without
        // breaking this test.
        EXPECT_NE(r.error().find(c.error), std::string::npos) << c.what << ": " << r.error();
    }
    // Encryption checks the key length as well, not just decryption.
    EXPECT_FALSE(Cipher::encrypt("x", "short").ok());
}

TEST(Base64, RoundTripsEveryLengthAndRejectsMisplacedPadding) {
    std::string bytes;
    // Lengths 0 to 39 cover the empty input and all three remainders of a division by 3, which
    // decide how much padding is written.
    for (int n = 0; n < 40; ++n) {
        auto back = Base64::decode(Base64::encode(bytes));
        ASSERT_TRUE(back.ok());
        EXPECT_EQ(back.value(), bytes);
        bytes += static_cast<char>(n * 37 + 200);  // every byte value class, high bit included
    }
    // The 16 bits split into 62, 63 and 60, which are the characters +, / and 8, so both symbols
    // of the alphabet are used.
    EXPECT_EQ(Base64::encode("\xfb\xff"), "+/8=");
    EXPECT_EQ(Base64::decode("+/8=").value(), "\xfb\xff");
    // Padding is refused at the start of a group, before a data character, as a whole group and in
    // a group that is not the last. The final entry uses the URL variant of the alphabet, which is
    // not accepted either.
    for (const char* bad : {"=AAA", "A=AA", "AA=A", "====", "AAA=AAAA", "-_8="})
        EXPECT_FALSE(Base64::decode(bad).ok()) << bad;
}
