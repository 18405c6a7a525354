#include "engine/physics/ZeroedAllocator.h"

#include <LinearMath/btAlignedAllocator.h>
#include <LinearMath/btScalar.h>

#include <cstddef>
#include <cstdlib>

namespace engine {

namespace {

// calloc hands over zeroed memory in one go, and big blocks (the contact pools, megabytes per
// world) come from the system already zero. The layout is Bullet's own: the block from the
// system sits just before the aligned pointer, so either pair of functions frees the other's.
void* zeroedAlignedAlloc(size_t size, int alignment) {
    void* real = std::calloc(1, size + sizeof(void*) + size_t(alignment - 1));
    if (!real) return nullptr;
    void* aligned = btAlignPointer(static_cast<char*>(real) + sizeof(void*), size_t(alignment));
    static_cast<void**>(aligned)[-1] = real;
    return aligned;
}

void zeroedAlignedFree(void* ptr) {
    if (ptr) std::free(static_cast<void**>(ptr)[-1]);
}

}  // namespace

ZeroedAllocator::ZeroedAllocator() {
    static const bool installed = [] {
        btAlignedAllocSetCustomAligned(&zeroedAlignedAlloc, &zeroedAlignedFree);
        return true;
    }();
    (void)installed;
}

}  // namespace engine
