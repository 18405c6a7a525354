#include <gtest/gtest.h>

#include "engine/io/Log.h"

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    // Tests read the log through LogCapture; the console would only add noise.
    engine::Log::SetConsoleEnabled(false);
    return RUN_ALL_TESTS();
}
