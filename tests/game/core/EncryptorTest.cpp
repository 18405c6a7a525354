#include <gtest/gtest.h>

#include <string>
#include <utility>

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
        "Zm 9",              // a space is no symbol: three symbols
        "Zm-v",              // URL-safe alphabet
        "Zm_v",              //
        "Zg==Zg==",          // padding in the middle
        "Zm=v",              // padding inside a group
        "\xEF\xBB\xBFZm9v",  // byte-order mark (the file reader skips it, not the codec)
    };
    for (const char* text : invalid) EXPECT_EQ(Encryptor::DecryptBase64(text), "") << text;
    EXPECT_EQ(Encryptor::DecryptBase64(std::string("Zm9v\0AAA", 8)), "");
}

// Standard decoders skip white space: a text wrapped over lines or ended by a line break (as an
// editor saves it) is the text it was.
TEST(Encryptor, WhiteSpaceBetweenTheSymbolsIsSkipped) {
    const std::pair<const char*, const char*> cases[] = {
        {"Zm9v\n", "foo"},        {"Zm9v\r\n", "foo"},        {" Zm9v", "foo"},
        {"\tZm9v \n\n", "foo"},   {"Zm9v\nYmFy\n", "foobar"}, {"Zm\r\n9v", "foo"},
        {"Zm9vYg==\r\n", "foob"}, {"Zm9vYg=\n=", "foob"},
    };
    for (const auto& [text, bytes] : cases)
        EXPECT_EQ(Encryptor::DecryptBase64(text), bytes) << text;
}
