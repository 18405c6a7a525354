#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "engine/io/FileSystem.h"
#include "engine/io/Log.h"
#include "game/core/Encryptor.h"
#include "game/core/PlayerProgress.h"
#include "game/core/PlayerProgressHelper.h"
#include "scenarios/AutoplayGame.h"
#include "support/FileLayer.h"
#include "support/TempDir.h"

using game::PlayerProgress;
using game::PlayerProgressHelper;

namespace {

// The disk, except that every write into `folder` fails the way a read-only or a full folder
// makes it fail (the machine's tests may run as root, whom a read-only folder does not stop).
class BrokenFolder final : public testing_support::DiskPassThrough {
public:
    enum Kind { ReadOnly, Full };
    BrokenFolder(std::string folder, Kind kind) : folder_(std::move(folder)), kind_(kind) {}

    bool WriteAtomic(const std::string& path, const std::string& content,
                     std::string* error) override {
        if (path.rfind(folder_ + "/", 0) != 0) return disk_->WriteAtomic(path, content, error);
        ++refusedWrites;
        const std::string tmp = path + ".tmp";
        if (kind_ == ReadOnly) {
            if (error) *error = "cannot create \"" + tmp + "\": " + std::strerror(EROFS);
            return false;
        }
        // A full disk takes the first bytes of the temporary file, then no more.
        std::ofstream(tmp, std::ios::binary | std::ios::trunc)
            << content.substr(0, content.size() / 2);
        if (error) *error = "cannot write \"" + tmp + "\": " + std::strerror(ENOSPC);
        return false;
    }
    int refusedWrites = 0;

private:
    std::string folder_;
    Kind kind_;
};

using testing_support::InstalledFileSystem;

PlayerProgress goodRecord() {
    PlayerProgress p;
    p.Level = 0;
    p.globalLevelDoneCount = 41;
    p.coins = 7;
    p.appQuitTime = 1065553060.5;
    return p;
}

std::optional<PlayerProgress> recordOnDisk(const std::string& folder) {
    std::ifstream in(folder + "/qzpp", std::ios::binary);
    if (!in) return std::nullopt;
    const std::string content((std::istreambuf_iterator<char>(in)),
                              std::istreambuf_iterator<char>());
    return PlayerProgressHelper::DecodeSaveText<PlayerProgress>(content);
}

// Two levels won in a row, through the win screen's "Next"; true if both were won.
bool playTwoLevels(testing_support::AutoplayGame& game) {
    return game.TapMenu() && game.PlaySolution() && game.TapNext() && game.PlaySolution();
}

}  // namespace

// A save folder that takes no writes (read-only, or full) does not stop the game: every failed
// save is logged as an error that names the file, the player plays on, and the last record that
// was saved stays in the file, whole.
TEST(SaveFolder, ReadOnlyOrFullTheGamePlaysOnLogsTheFileAndKeepsTheLastGoodRecord) {
    for (const BrokenFolder::Kind kind : {BrokenFolder::ReadOnly, BrokenFolder::Full}) {
        SCOPED_TRACE(kind == BrokenFolder::ReadOnly ? "read-only folder" : "full folder");
        testing_support::TempDir data;
        const std::string saveFile = data.path() + "/qzpp";
        const std::string good = game::Encryptor::EncryptBase64(goodRecord().ToJson().dump());
        std::ofstream(saveFile, std::ios::binary) << good;

        auto layer = std::make_unique<BrokenFolder>(data.path(), kind);
        BrokenFolder* broken = layer.get();
        InstalledFileSystem installed(std::move(layer));
        engine::LogCapture log;
        {
            testing_support::AutoplayGame game(data.path());
            EXPECT_EQ(game.manager().Progress.globalLevelDoneCount, 41) << "the record was read";
            ASSERT_TRUE(playTwoLevels(game));
            EXPECT_EQ(game.state(), game::GameState::GameOverWin);
            EXPECT_EQ(game.manager().Progress.globalLevelDoneCount, 43);
            EXPECT_EQ(game.manager().Progress.Level, 2);
        }  // quitting saves once more
        EXPECT_EQ(broken->refusedWrites, 5) << "two wins (the record and the stars) and the quit";
        const std::string starsFile = data.path() + "/stars.json";
        int recordErrors = 0, starsErrors = 0;
        for (const auto& line : log.lines())
            if (line.level == engine::LogLevel::Error) {
                const bool record = line.text.find("\"" + saveFile + "\"") != std::string::npos;
                const bool stars = line.text.find("\"" + starsFile + "\"") != std::string::npos;
                EXPECT_TRUE(record || stars) << line.text;
                recordErrors += record ? 1 : 0;
                starsErrors += stars ? 1 : 0;
            }
        EXPECT_EQ(recordErrors, 3);
        EXPECT_EQ(starsErrors, 2);
        std::ifstream in(saveFile, std::ios::binary);
        const std::string left((std::istreambuf_iterator<char>(in)),
                               std::istreambuf_iterator<char>());
        EXPECT_EQ(left, good) << "the last good record is gone";
    }
}

// A folder that is not there: taken away while the game runs, or one that cannot be made (a file
// stands where a folder of its path would be). The game plays on and logs every save it loses.
TEST(SaveFolder, MissingTheGamePlaysOnAndLogsTheFile) {
    testing_support::TempDir root;
    {
        const std::string folder = root.file("data");
        engine::LogCapture log;
        testing_support::AutoplayGame game(folder);
        ASSERT_TRUE(game.TapMenu());
        std::filesystem::remove_all(folder);
        ASSERT_TRUE(game.PlaySolution());
        ASSERT_TRUE(game.TapNext());
        EXPECT_TRUE(log.contains(engine::LogLevel::Error, "\"" + folder + "/qzpp\""));
        EXPECT_TRUE(game.PlaySolution());
        EXPECT_EQ(game.manager().Progress.Level, 2);
    }
    {
        std::ofstream(root.file("a-file")) << "not a folder";
        const std::string folder = root.file("a-file/data");
        engine::LogCapture log;
        testing_support::AutoplayGame game(folder);
        EXPECT_TRUE(log.contains(engine::LogLevel::Error, folder));
        ASSERT_TRUE(playTwoLevels(game));
        EXPECT_TRUE(log.contains(engine::LogLevel::Error, "\"" + folder + "/qzpp\""));
        EXPECT_EQ(game.manager().Progress.globalLevelDoneCount, 2);
        EXPECT_FALSE(recordOnDisk(folder));
    }
}
