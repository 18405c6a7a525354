#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

#include "engine/core/Utf8.h"

namespace engine {

/// A programming error: a call that the code must never make. The message reads
/// "Class::Method(): what is wrong".
class ProgrammingError : public std::logic_error {
public:
    using std::logic_error::logic_error;
};

/// Logs the message as an error and throws ProgrammingError.
[[noreturn]] void Fail(const std::string& message);

/// Bad content (a level file, a save file, a configuration asset): refused with a message that
/// names the file and the place.
class ContentError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// `text` as a message can show it: control bytes (a NUL would end the message) and bytes that
/// are not UTF-8 written as \xNN, everything else as it is.
inline std::string Printable(std::string_view text) {
    static constexpr char kHex[] = "0123456789abcdef";
    std::string out;
    out.reserve(text.size());
    for (size_t at = 0; at < text.size();) {
        const auto byte = static_cast<unsigned char>(text[at]);
        const size_t length = Utf8SequenceAt(text, at);
        if (length == 0 || byte < 0x20 || byte == 0x7f) {
            out += "\\x";
            out += kHex[byte >> 4];
            out += kHex[byte & 15];
            ++at;
        } else {
            out.append(text.substr(at, length));
            at += length;
        }
    }
    return out;
}

}  // namespace engine
