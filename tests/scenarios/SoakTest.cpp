#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "engine/io/FileSystem.h"
#include "game/core/PlayerProgress.h"
#include "game/core/PlayerProgressHelper.h"
#include "scenarios/AutoplayGame.h"
#include "support/TempDir.h"

namespace {

// Resident memory of this process, in bytes.
double residentBytes() {
    std::ifstream statm("/proc/self/statm");
    long long size = 0, resident = 0;
    statm >> size >> resident;
    return static_cast<double>(resident) * static_cast<double>(::sysconf(_SC_PAGESIZE));
}

// The number of level starts: a thousand unless BRICKLOOP_SOAK_LEVELS says otherwise (a
// shorter run when looking into a fault).
int levelStarts() {
    const char* text = std::getenv("BRICKLOOP_SOAK_LEVELS");
    const int n = text ? std::atoi(text) : 0;
    return n > 0 ? n : 1000;
}

#if defined(__SANITIZE_ADDRESS__)
// The address sanitizer keeps freed memory aside for a while: resident memory says nothing then,
// and the leak sanitizer at exit says what is lost instead.
constexpr bool kMeasuresMemory = false;
#else
constexpr bool kMeasuresMemory = true;
#endif

}  // namespace

// One process plays level after level through the menu, the swipes and the win screen's "Next",
// wrapping the level list again and again: every level is created from its template and
// destroyed again by the game's own level-start routine. Nothing may pile up: not scene objects,
// not memory, and the progress record counts every level start.
TEST(Soak, AThousandLevelsInOneProcessLeaveNothingBehind) {
    const int starts = levelStarts();
    const int measureAt = starts >= 200 ? 100 : starts / 2;
    testing_support::TempDir data;
    testing_support::AutoplayGame game(data.path());
    ASSERT_GE(game.levelCount(), 2u);

    double memoryAtMeasure = 0, memoryAtEnd = 0, memoryAtFirst = 0;
    size_t objectsAtMeasure = 0;
    for (int start = 1; start <= starts; ++start) {
        SCOPED_TRACE("level start " + std::to_string(start));
        const size_t index = game.levelIndex();
        ASSERT_EQ(index, static_cast<size_t>(start - 1) % game.levelCount());
        ASSERT_TRUE(start == 1 ? game.TapMenu() : game.TapNext());
        ASSERT_EQ(game.manager().Progress.globalLevelDoneCount, start);
        if (start == 1) memoryAtFirst = residentBytes();
        // The same level as at the measuring point, a whole number of list rounds later.
        if (start == measureAt) {
            memoryAtMeasure = residentBytes();
            objectsAtMeasure = game.scene().objectCount();
        }
        if (start > measureAt && (start - measureAt) % game.levelCount() == 0) {
            ASSERT_EQ(game.scene().objectCount(), objectsAtMeasure)
                << "objects pile up from level to level";
        }
        ASSERT_TRUE(game.PlaySolution()) << "level " << index + 1 << " was not won";
    }
    memoryAtEnd = residentBytes();

    // The record counted every start; the last win saved it.
    game::PlayerProgress& progress = game.manager().Progress;
    EXPECT_EQ(progress.globalLevelDoneCount, starts);
    EXPECT_EQ(static_cast<size_t>(progress.Level), static_cast<size_t>(starts) % game.levelCount());
    const auto saved =
        engine::FileSystem::Get().ReadAll(game::PlayerProgressHelper::SaveFilePath(), nullptr);
    ASSERT_TRUE(saved);
    const auto record = game::PlayerProgressHelper::DecodeSaveText<game::PlayerProgress>(*saved);
    ASSERT_TRUE(record);
    EXPECT_EQ(record->globalLevelDoneCount, starts);

    const double mb = 1024.0 * 1024.0;
    std::printf(
        "soak: %d level starts; resident memory %.1f MB at the first, %.1f MB at start %d, "
        "%.1f MB at the end (%+.1f MB)%s\n",
        starts, memoryAtFirst / mb, memoryAtMeasure / mb, measureAt, memoryAtEnd / mb,
        (memoryAtEnd - memoryAtMeasure) / mb,
        kMeasuresMemory ? "" : " [address sanitizer: not measured]");
    RecordProperty("residentMegabytesAtMeasure", std::to_string(memoryAtMeasure / mb));
    RecordProperty("residentMegabytesAtEnd", std::to_string(memoryAtEnd / mb));
    if (kMeasuresMemory) {
        EXPECT_LT(memoryAtEnd - memoryAtMeasure, 8.0 * mb) << "memory grows from level to level";
    }
}
