#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <random>
#include <string>
#include <thread>

#include "engine/io/FileSystem.h"
#include "engine/io/Log.h"
#include "game/core/ManagerTestScene.h"
#include "game/core/PlayerProgress.h"
#include "game/core/PlayerProgressHelper.h"

using game::PlayerProgress;
using game::PlayerProgressHelper;

namespace {

// The child: saves the record over and over through the game's own save, each time with the
// next number in globalLevelDoneCount, and reports each number on `acks` once its save has
// returned. It runs until it is killed; a save that reports an error ends it with code 3.
[[noreturn]] void saveForever(int acks, std::int32_t first) {
    engine::Log::AddSink([](engine::LogLevel level, const std::string&) {
        if (level == engine::LogLevel::Error) ::_exit(3);
    });
    // The game reads the record, and so claims the data folder, before it saves.
    PlayerProgressHelper::ReadPlayerProgress<PlayerProgress>();
    PlayerProgress record;
    record.Level = 4;
    for (std::int32_t n = first;; ++n) {
        record.globalLevelDoneCount = n;
        record.coins = n;
        PlayerProgressHelper::SavePlayerProgress(record);
        if (::write(acks, &n, sizeof n) != static_cast<ssize_t>(sizeof n)) ::_exit(4);
    }
}

// The temporary files that saves cut short left in the data folder.
int temporaryFiles() {
    const std::filesystem::path save(PlayerProgressHelper::SaveFilePath());
    int n = 0;
    for (const auto& entry : std::filesystem::directory_iterator(save.parent_path()))
        n += entry.path().filename().string().rfind(save.filename().string() + ".tmp", 0) == 0;
    return n;
}

}  // namespace

// A process killed at any moment of a save, a hundred times over, leaves a readable record that
// is never older than the last save the process saw through: the file is replaced as a whole.
TEST(PlayerProgressHelper, ASaveKilledAtAnyMomentLeavesTheLastFinishedRecordOrANewerOne) {
    game_test::TempDataFolder data;
    const unsigned seed = std::random_device{}();
    SCOPED_TRACE("random seed " + std::to_string(seed));
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> pause(0, 15000);  // microseconds after the first save

    std::int32_t lastInFile = 0;
    int killedMidSave = 0;  // kills that left the temporary file of a save behind
    for (int round = 0; round < 100; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        int pipeEnds[2];
        ASSERT_EQ(::pipe(pipeEnds), 0);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(pipeEnds[0]);
            saveForever(pipeEnds[1], lastInFile + 1);
        }
        ::close(pipeEnds[1]);
        std::int32_t acknowledged = 0, n = 0;
        // The first save is through: from here on the kill can come at any moment.
        ASSERT_EQ(::read(pipeEnds[0], &n, sizeof n), static_cast<ssize_t>(sizeof n));
        acknowledged = n;
        std::this_thread::sleep_for(std::chrono::microseconds(pause(random)));
        ASSERT_EQ(::kill(child, SIGKILL), 0);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
            << "the saving process ended by itself, code " << WEXITSTATUS(status);
        while (::read(pipeEnds[0], &n, sizeof n) == static_cast<ssize_t>(sizeof n))
            acknowledged = n;
        ::close(pipeEnds[0]);

        // The next game to read the record takes these away.
        if (temporaryFiles() > 0) ++killedMidSave;
        const auto content =
            engine::FileSystem::Get().ReadAll(PlayerProgressHelper::SaveFilePath(), nullptr);
        ASSERT_TRUE(content) << "no save file after the kill";
        const auto record = PlayerProgressHelper::DecodeSaveText<PlayerProgress>(*content);
        ASSERT_TRUE(record) << "unreadable save file after the kill: " << *content;
        EXPECT_EQ(record->coins, record->globalLevelDoneCount) << "a record of two saves";
        EXPECT_EQ(record->Level, 4);
        // The save after the last acknowledged one may have finished before the kill.
        ASSERT_GE(record->globalLevelDoneCount, acknowledged)
            << "an older record than the last save";
        ASSERT_LE(record->globalLevelDoneCount, acknowledged + 1);
        lastInFile = record->globalLevelDoneCount;
    }
    // The kills did land inside saves (a save is most of the child's time).
    EXPECT_GT(killedMidSave, 0);
    std::printf("kill test: %d of 100 kills landed inside a save, %d saves in all\n", killedMidSave,
                lastInFile);

    // The game reads what the kills left, and takes away what they left beside it.
    const PlayerProgress read = PlayerProgressHelper::ReadPlayerProgress<PlayerProgress>();
    EXPECT_EQ(read.globalLevelDoneCount, lastInFile);
    EXPECT_EQ(temporaryFiles(), 0);
    PlayerProgress next = read;
    ++next.globalLevelDoneCount;
    PlayerProgressHelper::SavePlayerProgress(next);
    EXPECT_EQ(PlayerProgressHelper::ReadPlayerProgress<PlayerProgress>().globalLevelDoneCount,
              lastInFile + 1);
}
