#pragma once

#include <string>
#include <typeinfo>

namespace game {

namespace detail {
/// The class name of a type without its namespaces ("game::GameManager" -> "GameManager").
std::string UnqualifiedTypeName(const std::type_info& type);
}  // namespace detail

/// The name of T as the game writes it in object names and asset paths.
template <class T>
const std::string& TypeName() {
    static const std::string name = detail::UnqualifiedTypeName(typeid(T));
    return name;
}

}  // namespace game
