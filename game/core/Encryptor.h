#pragma once

#include <string>

namespace game {

/// The save file's text codec: Base64 with the standard alphabet and "=" padding, on one line.
struct Encryptor {
    /// Base64 of the bytes of `value`; empty for empty text.
    static std::string EncryptBase64(const std::string& value);
    /// The bytes that `value` encodes; white space anywhere in it (line breaks, a final line
    /// end) is skipped. Anything else that is not canonical-length Base64 of the standard alphabet
    /// (a wrong length, a foreign character, misplaced padding) gives empty text.
    static std::string DecryptBase64(const std::string& value);
};

}  // namespace game
