#pragma once

#include <string>

#include "fuzz/targets/PropertyViolation.h"

namespace fuzz {

/// A refusal names the file first: "FILE: what is wrong".
inline void RequireNamedMessage(const std::string& message, const std::string& file) {
    Require(message.rfind(file + ": ", 0) == 0 && message.size() > file.size() + 2,
            "a refusal that does not name its file first: " + message);
}

/// A refusal of a text file names the file, a line of the text and a column:
/// "FILE:LINE:COLUMN: what is wrong".
inline void RequirePlacedMessage(const std::string& message, const std::string& file,
                                 const std::string& text) {
    const auto fault = [&] { return "a refusal without FILE:LINE:COLUMN: " + message; };
    Require(message.rfind(file + ":", 0) == 0, fault());
    size_t at = file.size() + 1;
    long long place[2] = {0, 0};
    for (long long& number : place) {
        const size_t digits = message.find_first_not_of("0123456789", at);
        Require(digits != std::string::npos && digits > at && digits - at < 12 &&
                    message[digits] == ':',
                fault());
        number = std::stoll(message.substr(at, digits - at));
        at = digits + 1;
    }
    // Lines end with LF, CRLF or a lone CR (a level file's reader takes all three).
    long long lines = 1;
    for (size_t i = 0; i < text.size(); ++i)
        lines +=
            text[i] == '\n' || (text[i] == '\r' && (i + 1 == text.size() || text[i + 1] != '\n'));
    // The line after the last one stands for "at the end of the text".
    Require(place[0] >= 1 && place[0] <= lines + 1,
            "a refusal at a line the text does not have: " + message);
    Require(place[1] >= 1, "a refusal at column 0: " + message);
    Require(message.compare(at, 1, " ") == 0 && message.size() > at + 1, fault());
}

}  // namespace fuzz
