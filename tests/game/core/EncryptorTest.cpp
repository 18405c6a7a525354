#include <gtest/gtest.h>

#include <string>

#include "game/core/Encryptor.h"

using game::Encryptor;

// The test vectors of the Base64 standard, both ways.
TEST(Encryptor, EncodesAndDecodesTheStandardVectors) {
    const std::pair<std::string, std::string> vectors[] = {
        {"", ""},
        {"f", "Zg=="},
        {"fo", "Zm8="},
        {"foo", "Zm9v"},
        {"foob", "Zm9vYg=="},
        {"fooba", "Zm9vYmE="},
        {"foobar", "Zm9vYmFy"},
    };
    for (const auto& [plain, encoded] : vectors) {
        EXPECT_EQ(Encryptor::EncryptBase64(plain), encoded) << plain;
        EXPECT_EQ(Encryptor::DecryptBase64(encoded), plain) << encoded;
    }
}

TEST(Encryptor, RoundTripsEveryByteValueAndUtf8) {
    std::string bytes;
    for (int i = 0; i < 256; ++i) bytes += static_cast<char>(i);
    for (size_t cut = 0; cut < 4; ++cut) {
        const std::string text = bytes.substr(cut);
        const std::string encoded = Encryptor::EncryptBase64(text);
        EXPECT_EQ(encoded.find_first_not_of(
                      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/="),
                  std::string::npos);
        EXPECT_EQ(encoded.size() % 4, 0u);
        EXPECT_EQ(Encryptor::DecryptBase64(encoded), text);
    }
    EXPECT_EQ(Encryptor::EncryptBase64("Zażółć"), "WmHFvMOzxYLEhw==");
}

TEST(Encryptor, TextThatIsNotBase64DecodesToEmptyText) {
    const char* invalid[] = {
        "Zg=",               // length not a multiple of 4
        "Zg",                // padding left out
        "Z===",              // three padding characters
        "====",              // padding only
        "Zm9v\n",            // trailing newline
        " Zm9v",             // leading space
        "Zm 9",              // space inside
        "Zm-v",              // URL-safe alphabet
        "Zm_v",              //
        "Zg==Zg==",          // padding in the middle
        "Zm=v",              // padding inside a group
        "\xEF\xBB\xBFZm9v",  // byte-order mark
    };
    for (const char* text : invalid) EXPECT_EQ(Encryptor::DecryptBase64(text), "") << text;
    EXPECT_EQ(Encryptor::DecryptBase64(std::string("Zm9v\0AAA", 8)), "");
}
