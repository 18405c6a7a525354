/*
 * Turns a slide direction into a unit vector on the ground plane, as the rays of a slide need it,
 * and into a name for traces.
 */
#pragma once

#include "engine/math/Vector3.h"

namespace game {

/// Direction of a slide: North +z, East +x, West -x, South -z.
enum class Direction : int { North = 0, East = 1, West = 2, South = 3 };

inline engine::Vector3 ToVector(Direction d) {
    switch (d) {
        case Direction::North:
            return {0, 0, 1};
        case Direction::East:
            return {1, 0, 0};
        case Direction::West:
            return {-1, 0, 0};
        case Direction::South:
            return {0, 0, -1};
    }
    // Reached just by a value cast from outside the four; North matches the fallback name in
    // ToString.
    return {0, 0, 1};
}

inline const char* ToString(Direction d) {
    switch (d) {
        case Direction::North:
            return "North";
        case Direction::East:
            return "East";
        case Direction::West:
            return "West";
        case Direction::South:
            return "South";
    }
    return "North";
}

}  // namespace game
