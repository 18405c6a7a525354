// The libFuzzer entry of one target, chosen by BRICKLOOP_FUZZ_TARGET when this file is compiled.
#include <cstddef>
#include <cstdint>

#include "fuzz/targets/FuzzTarget.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::QuietProcess();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::BRICKLOOP_FUZZ_TARGET(data, size);
    return 0;
}
