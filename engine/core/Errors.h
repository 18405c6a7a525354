#pragma once

#include <stdexcept>
#include <string>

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

}  // namespace engine
