#pragma once

namespace engine {

// Bullet clears every block it allocates, twice over (after malloc, and again once aligned).
// This allocator hands over the same zeroed memory in one go. Constructing one installs it, once
// for the whole process, before the first world allocates anything.
struct ZeroedAllocator {
    ZeroedAllocator();
};

}  // namespace engine
