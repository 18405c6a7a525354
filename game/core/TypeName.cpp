#include "game/core/TypeName.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

namespace game::detail {

std::string UnqualifiedTypeName(const std::type_info& type) {
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> demangled(
        abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), std::free);
    std::string name = status == 0 && demangled ? demangled.get() : type.name();
    // Template arguments may hold "::" of their own; cut only before them.
    const size_t angle = name.find('<');
    const size_t colons = name.rfind("::", angle);
    if (colons != std::string::npos) name.erase(0, colons + 2);
    return name;
}

}  // namespace game::detail
