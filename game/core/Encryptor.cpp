/*
 * Writes bytes as Base64 text and reads them back; despite the names there is no key. Encoding
 * packs three bytes into a 24-bit number and cuts it into four 6-bit symbols, with a separate
 * ending for one or two left-over bytes. Decoding strips white space, checks the length and
 * rebuilds the bytes through a reverse table made from the same alphabet.
 */
#include "game/core/Encryptor.h"

#include <array>
#include <cstdint>

namespace game {

namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

constexpr std::array<std::int8_t, 256> makeDecodeTable() {
    std::array<std::int8_t, 256> t{};
    // Zero is the value of 'A', so characters outside the alphabet need a mark of their own.
    for (auto& v : t) v = -1;
    for (int i = 0; i < 64; ++i)
        t[static_cast<unsigned char>(kAlphabet[i])] = static_cast<std::int8_t>(i);
    return t;
}
constexpr auto kDecode = makeDecodeTable();

bool isSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

}  // namespace

std::string Encryptor::EncryptBase64(const std::string& value) {
    std::string out;
    out.reserve((value.size() + 2) / 3 * 4);
    size_t i = 0;
    // Goes through unsigned char: a negative char would otherwise spread its sign bits over the
    // neighbouring bytes of n.
    const auto byte = [&](size_t k) {
        return static_cast<std::uint32_t>(static_cast<unsigned char>(value[k]));
    };
    for (; i + 3 <= value.size(); i += 3) {
        // "Man" is 0x4D616E, cut into 19, 22, 5 and 46: "TWFu".
        const std::uint32_t n = byte(i) << 16 | byte(i + 1) << 8 | byte(i + 2);
        out += kAlphabet[n >> 18 & 63];
        out += kAlphabet[n >> 12 & 63];
        out += kAlphabet[n >> 6 & 63];
        out += kAlphabet[n & 63];
    }
    const size_t rest = value.size() - i;
    // One byte fills two symbols, the second padded with zero bits: "M" becomes "TQ==".
    if (rest == 1) {
        const std::uint32_t n = byte(i) << 16;
        out += kAlphabet[n >> 18 & 63];
        out += kAlphabet[n >> 12 & 63];
        out += "==";
    } else if (rest == 2) {
        const std::uint32_t n = byte(i) << 16 | byte(i + 1) << 8;
        out += kAlphabet[n >> 18 & 63];
        out += kAlphabet[n >> 12 & 63];
        out += kAlphabet[n >> 6 & 63];
        out += '=';
    }
    return out;
}

std::string Encryptor::DecryptBase64(const std::string& text) {
    // White space is no part of the text: Base64 wrapped over lines, or followed by a line end,
    // reads as the text it is, as standard decoders read it.
    std::string value;
    value.reserve(text.size());
    for (const char c : text)
        if (!isSpace(c)) value += c;
    // Empty text is also what valid empty input gives, so a caller cannot tell the two apart by
    // the result.
    if (value.size() % 4 != 0) return {};
    size_t padding = 0;
    if (!value.empty() && value.back() == '=') {
        ++padding;
        if (value[value.size() - 2] == '=') ++padding;
    }
    std::string out;
    out.reserve(value.size() / 4 * 3);
    for (size_t i = 0; i < value.size(); i += 4) {
        const bool last = i + 4 == value.size();
        // Only the last group may be short; padding is at most 2, so it has two to four symbols.
        const size_t symbols = last ? 4 - padding : 4;
        std::uint32_t n = 0;
        for (size_t k = 0; k < 4; ++k) {
            std::int32_t v = 0;
            if (k < symbols) {
                v = kDecode[static_cast<unsigned char>(value[i + k])];
                if (v < 0) return {};  // '=' inside the text lands here too
            }
            n = n << 6 | static_cast<std::uint32_t>(v);
        }
        out += static_cast<char>(n >> 16 & 0xff);
        // Two symbols carry one whole byte, three carry two; the bits left over are dropped.
        if (symbols > 2) out += static_cast<char>(n >> 8 & 0xff);
        if (symbols > 3) out += static_cast<char>(n & 0xff);
    }
    return out;
}

}  // namespace game
