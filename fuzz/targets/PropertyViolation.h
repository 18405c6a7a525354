#pragma once

#include <stdexcept>
#include <string>

namespace fuzz {

/// An input broke a property that the code under test promises. It escapes the fuzz target, so
/// the fuzzer stops on it as on a crash and keeps the input; a replay reports it as a failure.
class PropertyViolation : public std::logic_error {
public:
    using std::logic_error::logic_error;
};

/// Throws PropertyViolation with `what` unless `holds`.
inline void Require(bool holds, const std::string& what) {
    if (!holds) throw PropertyViolation(what);
}

}  // namespace fuzz
