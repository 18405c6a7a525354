#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/io/Application.h"
#include "engine/io/FileSystem.h"
#include "engine/io/Log.h"
#include "engine/io/PlayerPrefs.h"
#include "game/core/Encryptor.h"
#include "game/core/GameplayConfiguration.h"
#include "game/core/ManagerTestScene.h"
#include "game/core/PlayerProgress.h"
#include "game/core/PlayerProgressHelper.h"
#include "support/FileLayer.h"

using game::Encryptor;
using game::PlayerProgress;
using game::PlayerProgressHelper;
using game_test::TempDataFolder;

namespace {

const char* kFreshJson =
    R"({"Level":0,"globalLevelDoneCount":0,"tutorialDone":false,"coins":0,"musicOn":true,)"
    R"("sfxOn":true,"hapticOn":true,"appQuitTime":0.0,"finishedTutorials":0,"antiResurection":false})";

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

void writeFile(const std::string& path, const std::string& content) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << content;
}

// Runs a python3 script with the save file's path as its argument; returns what it prints.
std::string runPython(const TempDataFolder& data, const std::string& script) {
    const std::string scriptPath = data.file("codec.py");
    writeFile(scriptPath, script);
    const std::string command =
        "python3 '" + scriptPath + "' '" + PlayerProgressHelper::SaveFilePath() + "'";
    FILE* pipe = popen(command.c_str(), "r");
    EXPECT_NE(pipe, nullptr);
    std::string out;
    char buffer[512];
    while (pipe && fgets(buffer, sizeof buffer, pipe)) out += buffer;
    EXPECT_EQ(pipe ? pclose(pipe) : -1, 0) << command;
    while (!out.empty() && out.back() == '\n') out.pop_back();
    return out;
}

PlayerProgress sampleRecord() {
    PlayerProgress p;
    p.Level = 5;
    p.globalLevelDoneCount = 17;
    p.tutorialDone = true;
    p.coins = 42;
    p.musicOn = false;
    p.sfxOn = true;
    p.hapticOn = false;
    p.appQuitTime = 1065553060.5;
    p.finishedTutorials = 3;
    p.antiResurection = true;
    return p;
}

// The game reads the record before it saves one: a read claims the data folder.
void saveAfterRead(const PlayerProgress& p) {
    PlayerProgressHelper::ReadPlayerProgress<PlayerProgress>();
    PlayerProgressHelper::SavePlayerProgress(p);
}

void expectSameSavedFields(const PlayerProgress& a, const PlayerProgress& b) {
    EXPECT_EQ(a.ToJson(), b.ToJson());
    EXPECT_EQ(a.appQuitTime, b.appQuitTime);
}

// Passes everything to the disk except that a save stops after `budget` bytes, the way a full
// disk or a power cut would stop it: the bytes written so far sit in the temporary file.
class FailingFileSystem final : public testing_support::DiskPassThrough {
public:
    explicit FailingFileSystem(size_t budget) : budget_(budget) {}
    bool WriteAtomic(const std::string& path, const std::string& content,
                     std::string* error) override {
        if (content.size() <= budget_) return disk_->WriteAtomic(path, content, error);
        std::ofstream(path + ".tmp", std::ios::binary | std::ios::trunc)
            << content.substr(0, budget_);
        if (error) *error = "no space left after " + std::to_string(budget_) + " bytes";
        return false;
    }

private:
    size_t budget_;
};

using testing_support::InstalledFileSystem;

}  // namespace

TEST(PlayerProgressHelper, SaveFileIsTheDataFolderAndQzppForEachDataFolder) {
    TempDataFolder first;
    EXPECT_EQ(PlayerProgressHelper::SaveFilePath(), first.path() + "/qzpp");
    TempDataFolder second;
    EXPECT_EQ(PlayerProgressHelper::SaveFilePath(), second.path() + "/qzpp");
}

TEST(PlayerProgressHelper, NoFileGivesAFreshRecordSavedAtOnce) {
    TempDataFolder data;
    const PlayerProgress p = PlayerProgressHelper::ReadPlayerProgress<PlayerProgress>();
    expectSameSavedFields(p, PlayerProgress{});
    const std::string content = readFile(PlayerProgressHelper::SaveFilePath());
    EXPECT_EQ(content, Encryptor::EncryptBase64(kFreshJson));
    EXPECT_EQ(content.find_first_of("\r\n"), std::string::npos);
}

TEST(PlayerProgressHelper, SavedRecordReadsBackWithExactQuitTimes) {
    TempDataFolder data;
    PlayerProgressHelper::ReadPlayerProgress<PlayerProgress>();
    for (double minutes : {1065553060.5, 1065553090.5, 0.1 + 0.2, 63913204800.123456}) {
        PlayerProgress p = sampleRecord();
        p.appQuitTime = minutes;
        PlayerProgressHelper::SavePlayerProgress(p);
        PlayerProgress back = PlayerProgressHelper::ReadPlayerProgress<PlayerProgress>();
        expectSameSavedFields(back, p);
    }
    PlayerProgress p = sampleRecord();
    p.appQuitTime = game::DateTime::FromCivil(2026, 12, 18, 9, 40, 30).ToMinutes();
    PlayerProgressHelper::SavePlayerProgress(p);
    PlayerProgress back = PlayerProgressHelper::ReadPlayerProgress<PlayerProgress>();
    back.FillData();
    EXPECT_EQ(back.Level, 5);
    EXPECT_EQ(back.appQuitTime, p.appQuitTime);
    EXPECT_EQ(back.appQuitDateTime.ToString(), "2026-12-18 09:40:30.000");
}

// The file is plain Base64 of plain JSON: the standard library of another language reads what the
// game writes, and the game reads what it writes.
TEST(PlayerProgressHelper, SaveFileIsReadAndWrittenByStandardBase64AndJson) {
    TempDataFolder data;
    saveAfterRead(sampleRecord());
    EXPECT_EQ(runPython(data, R"(import base64, json, sys
text = open(sys.argv[1], 'rb').read()
record = json.loads(base64.b64decode(text, validate=True).decode('utf-8'))
print(json.dumps(list(record.items()), separators=(',', ':')))
print(repr(record['appQuitTime']))
)"),
              R"([["Level",5],["globalLevelDoneCount",17],["tutorialDone",true],["coins",42],)"
              R"(["musicOn",false],["sfxOn",true],["hapticOn",false],)"
              R"(["appQuitTime",1065553060.5],["finishedTutorials",3],["antiResurection",true]])"
              "\n1065553060.5");

    runPython(data, R"(import base64, json, sys
record = {"Level": 12, "globalLevelDoneCount": 30, "tutorialDone": False, "coins": 7,
          "musicOn": True, "sfxOn": False, "hapticOn": True, "appQuitTime": 1065553090.5,
          "finishedTutorials": 1, "antiResurection": False}
text = base64.b64encode(json.dumps(record).encode('utf-8'))
open(sys.argv[1], 'wb').write(text)
)");
    const PlayerProgress p = PlayerProgressHelper::ReadPlayerProgress<PlayerProgress>();
    EXPECT_EQ(p.Level, 12);
    EXPECT_EQ(p.globalLevelDoneCount, 30);
    EXPECT_EQ(p.coins, 7);
    EXPECT_FALSE(p.sfxOn);
    EXPECT_EQ(p.appQuitTime, 1065553090.5);
    EXPECT_EQ(p.finishedTutorials, 1);
}

TEST(PlayerProgressHelper, MissingKeysTakeDefaultsAndExtraKeysAreIgnored) {
    TempDataFolder data;
    const std::string content =
        Encryptor::EncryptBase64(R"({"coins":9,"bonus":{"x":[1,2]},"Level":4,"appQuitTime":12})");
    writeFile(PlayerProgressHelper::SaveFilePath(), content);
    const PlayerProgress p = PlayerProgressHelper::ReadPlayerProgress<PlayerProgress>();
    PlayerProgress expected;
    expected.Level = 4;
    expected.coins = 9;
    expected.appQuitTime = 12.0;
    expectSameSavedFields(p, expected);
    // A readable file is not rewritten by a read.
    EXPECT_EQ(readFile(PlayerProgressHelper::SaveFilePath()), content);
}

// Whatever the file holds, reading gives a record: a fresh one, saved at once, when the content
// holds none. The content is not lost: it is kept beside the file, the latest one.
TEST(PlayerProgressHelper, UnreadableContentIsKeptBesideTheFileAndAFreshRecordReplacesIt) {
    const std::string valid = Encryptor::EncryptBase64(sampleRecord().ToJson().dump());
    const std::string unreadable[] = {
        "not base64 at all!",
        valid.substr(0, valid.size() - 1),
        "\xEF\xBB\xBF\xEF\xBB\xBF" + valid,
        Encryptor::EncryptBase64("ABC"),
        Encryptor::EncryptBase64("[1,2,3]"),
        Encryptor::EncryptBase64("null"),
        Encryptor::EncryptBase64(R"({"Level":5)"),
        Encryptor::EncryptBase64(R"({"Level":5} trailing)"),
        Encryptor::EncryptBase64("{\"name\":\"\xff\xfe\"}"),
        Encryptor::EncryptBase64(std::string("\0\0\0", 3)),
        Encryptor::EncryptBase64(std::string(100000, '[')),
    };
    for (const std::string& content : unreadable) {
        TempDataFolder data;
        writeFile(PlayerProgressHelper::SaveFilePath(), content);
        engine::LogCapture log;
        const PlayerProgress p = PlayerProgressHelper::ReadPlayerProgress<PlayerProgress>();
        expectSameSavedFields(p, PlayerProgress{});
        EXPECT_EQ(readFile(PlayerProgressHelper::SaveFilePath()),
                  Encryptor::EncryptBase64(kFreshJson))
            << content.substr(0, 60);
        EXPECT_EQ(readFile(PlayerProgressHelper::UnreadableFilePath()), content)
            << content.substr(0, 60);
        EXPECT_TRUE(log.contains(engine::LogLevel::Warning, PlayerProgressHelper::SaveFilePath()));
        EXPECT_TRUE(
            log.contains(engine::LogLevel::Warning, PlayerProgressHelper::UnreadableFilePath()));
    }
    // The latest unreadable content is the one kept; an empty file has nothing to keep.
    TempDataFolder data;
    writeFile(PlayerProgressHelper::SaveFilePath(), "first");
    PlayerProgressHelper::ReadPlayerProgress<PlayerProgress>();
    writeFile(PlayerProgressHelper::SaveFilePath(), "second");
    PlayerProgressHelper::ReadPlayerProgress<PlayerProgress>();
    writeFile(PlayerProgressHelper::SaveFilePath(), "");
    PlayerProgressHelper::ReadPlayerProgress<PlayerProgress>();
    EXPECT_EQ(readFile(PlayerProgressHelper::UnreadableFilePath()), "second");
    EXPECT_EQ(readFile(PlayerProgressHelper::SaveFilePath()), Encryptor::EncryptBase64(kFreshJson));
}

// A record as an editor or another tool may leave it: a line end after it, a byte-order mark
// before it, wrapped over lines. It reads as the record it is, and the read leaves the file be.
TEST(PlayerProgressHelper, ARecordWithALineEndAByteOrderMarkOrWrappedLinesIsRead) {
    PlayerProgress level20 = sampleRecord();
    level20.Level = 20;
    const std::string valid = Encryptor::EncryptBase64(level20.ToJson().dump());
    std::string wrapped;
    for (size_t at = 0; at < valid.size(); at += 76) wrapped += valid.substr(at, 76) + "\r\n";
    const std::string forms[] = {
        valid + "\n", valid + "\r\n",       "\xEF\xBB\xBF" + valid, "\xEF\xBB\xBF" + valid + "\r\n",
        wrapped,      " " + valid + "\n\n",
    };
    for (const std::string& content : forms) {
        TempDataFolder data;
        writeFile(PlayerProgressHelper::SaveFilePath(), content);
        engine::LogCapture log;
        expectSameSavedFields(PlayerProgressHelper::ReadPlayerProgress<PlayerProgress>(), level20);
        EXPECT_EQ(readFile(PlayerProgressHelper::SaveFilePath()), content);
        EXPECT_FALSE(engine::FileSystem::Get().Exists(PlayerProgressHelper::UnreadableFilePath()));
        EXPECT_EQ(log.count(PlayerProgressHelper::SaveFilePath()), 0) << content;
    }
}

// Columns: the JSON in the file, the keys that take their default, the record read. One key that
// went wrong does not cost the others.
TEST(PlayerProgressHelper, AKeyOfTheWrongKindTakesItsDefaultAndTheOthersAreKept) {
    struct Case {
        const char* json;
        const char* defaulted;
        int level, coins, starts;
        bool musicOn;
        double quitTime;
    };
    const Case cases[] = {
        {R"({"Level":"5","coins":7,"globalLevelDoneCount":30})", "\"Level\"", 0, 7, 30, true, 0},
        {R"({"Level":5.5,"coins":7})", "\"Level\"", 0, 7, 0, true, 0},
        {R"({"Level":-1,"coins":7})", "\"Level\"", 0, 7, 0, true, 0},
        {R"({"Level":3000000000,"coins":7})", "\"Level\"", 0, 7, 0, true, 0},
        {R"({"Level":12,"coins":-3000000000})", "\"coins\"", 12, 0, 0, true, 0},
        {R"({"Level":12,"musicOn":1,"appQuitTime":3.5})", "\"musicOn\"", 12, 0, 0, true, 3.5},
        {R"({"Level":12,"appQuitTime":"noon","musicOn":false})", "\"appQuitTime\"", 12, 0, 0, false,
         0},
        {R"({"Level":12,"appQuitTime":null,"coins":[1]})", "\"coins\", \"appQuitTime\"", 12, 0, 0,
         true, 0},
    };
    for (const Case& c : cases) {
        TempDataFolder data;
        const std::string content = Encryptor::EncryptBase64(c.json);
        writeFile(PlayerProgressHelper::SaveFilePath(), content);
        engine::LogCapture log;
        const PlayerProgress p = PlayerProgressHelper::ReadPlayerProgress<PlayerProgress>();
        EXPECT_EQ(p.Level, c.level) << c.json;
        EXPECT_EQ(p.coins, c.coins) << c.json;
        EXPECT_EQ(p.globalLevelDoneCount, c.starts) << c.json;
        EXPECT_EQ(p.musicOn, c.musicOn) << c.json;
        EXPECT_EQ(p.appQuitTime, c.quitTime) << c.json;
        EXPECT_TRUE(log.contains(engine::LogLevel::Warning, c.defaulted)) << c.json;
        EXPECT_EQ(readFile(PlayerProgressHelper::SaveFilePath()), content) << c.json;
    }
}

TEST(PlayerProgressHelper, EveryTruncationOfAValidFileReadsAsAFreshRecord) {
    TempDataFolder data;
    const std::string valid = Encryptor::EncryptBase64(sampleRecord().ToJson().dump());
    for (size_t k = 0; k < valid.size(); ++k) {
        writeFile(PlayerProgressHelper::SaveFilePath(), valid.substr(0, k));
        const PlayerProgress p = PlayerProgressHelper::ReadPlayerProgress<PlayerProgress>();
        ASSERT_EQ(p.ToJson(), PlayerProgress{}.ToJson()) << "cut at " << k;
    }
}

// A save that stops at any byte leaves the previous record whole, and says so in the log.
TEST(PlayerProgressHelper, InterruptedSaveKeepsThePreviousRecord) {
    TempDataFolder data;
    const PlayerProgress before = sampleRecord();
    saveAfterRead(before);
    PlayerProgress after = before;
    after.Level = 6;
    after.appQuitTime = 1065553090.5;
    const size_t size = Encryptor::EncryptBase64(after.ToJson().dump()).size();
    for (size_t k = 0; k < size; ++k) {
        engine::LogCapture log;
        {
            InstalledFileSystem failing(std::make_unique<FailingFileSystem>(k));
            PlayerProgressHelper::SavePlayerProgress(after);
        }
        ASSERT_TRUE(log.contains(engine::LogLevel::Error,
                                 "\"" + PlayerProgressHelper::SaveFilePath() + "\""))
            << "cut at " << k;
        const PlayerProgress read = PlayerProgressHelper::ReadPlayerProgress<PlayerProgress>();
        ASSERT_EQ(read.ToJson(), before.ToJson()) << "cut at " << k;
    }
    {
        InstalledFileSystem enough(std::make_unique<FailingFileSystem>(size));
        PlayerProgressHelper::SavePlayerProgress(after);
    }
    expectSameSavedFields(PlayerProgressHelper::ReadPlayerProgress<PlayerProgress>(), after);
}

TEST(PlayerProgressHelper, ReadingGoesOnWhenTheFreshRecordCannotBeSaved) {
    TempDataFolder data;
    engine::LogCapture log;
    InstalledFileSystem failing(std::make_unique<FailingFileSystem>(0));
    const PlayerProgress p = PlayerProgressHelper::ReadPlayerProgress<PlayerProgress>();
    expectSameSavedFields(p, PlayerProgress{});
    EXPECT_TRUE(log.contains(engine::LogLevel::Error, PlayerProgressHelper::SaveFilePath()));
}

// A good record that cannot be read for a moment is never replaced: the game plays with a fresh
// record and saves nothing over the file, also on the saves that follow.
TEST(PlayerProgressHelper, AFileThatCannotBeReadIsLeftAloneAndNothingIsSavedOverIt) {
    // The machine's tests may run as root, whom no permission stops: the layer refuses instead.
    class RefusingReads final : public testing_support::DiskPassThrough {
    public:
        explicit RefusingReads(int code) : code_(code) {}
        std::optional<std::string> ReadAll(const std::string& path, std::string* error) override {
            if (path != PlayerProgressHelper::SaveFilePath()) return disk_->ReadAll(path, error);
            if (error) *error = "cannot read \"" + path + "\": " + std::strerror(code_);
            return std::nullopt;
        }

    private:
        int code_;
    };
    const std::string good = Encryptor::EncryptBase64(sampleRecord().ToJson().dump());
    for (const int code : {EACCES, EIO}) {
        TempDataFolder data;
        writeFile(PlayerProgressHelper::SaveFilePath(), good);
        engine::LogCapture log;
        {
            InstalledFileSystem refusing(std::make_unique<RefusingReads>(code));
            expectSameSavedFields(PlayerProgressHelper::ReadPlayerProgress<PlayerProgress>(),
                                  PlayerProgress{});
            EXPECT_FALSE(PlayerProgressHelper::SavesProgress());
            PlayerProgressHelper::SavePlayerProgress(sampleRecord());
        }
        EXPECT_TRUE(log.contains(engine::LogLevel::Error, std::strerror(code)));
        EXPECT_EQ(readFile(PlayerProgressHelper::SaveFilePath()), good) << std::strerror(code);
        EXPECT_FALSE(engine::FileSystem::Get().Exists(PlayerProgressHelper::UnreadableFilePath()));
    }
    // On the disk itself: what stands at the path is no file to read. A pipe is not waited on.
    using Make = void (*)(const std::string&);
    const std::pair<const char*, Make> standIns[] = {
        {"a folder", [](const std::string& p) { std::filesystem::create_directory(p); }},
        {"a pipe", [](const std::string& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); }},
        {"a link that leads nowhere",
         [](const std::string& p) { std::filesystem::create_symlink(p + "-gone", p); }},
    };
    for (const auto& [what, make] : standIns) {
        TempDataFolder data;
        const std::string path = PlayerProgressHelper::SaveFilePath();
        make(path);
        const auto kind = std::filesystem::symlink_status(path).type();
        engine::LogCapture log;
        expectSameSavedFields(PlayerProgressHelper::ReadPlayerProgress<PlayerProgress>(),
                              PlayerProgress{});
        PlayerProgressHelper::SavePlayerProgress(sampleRecord());
        EXPECT_TRUE(log.contains(engine::LogLevel::Error, path)) << what;
        EXPECT_EQ(std::filesystem::symlink_status(path).type(), kind) << what;
        EXPECT_FALSE(engine::FileSystem::Get().Exists(path + "-gone")) << what;
    }
}

// Unreadable content is replaced only once it is kept: when it cannot be, nothing is saved.
TEST(PlayerProgressHelper, UnreadableContentThatCannotBeKeptIsNotReplaced) {
    class NoRoomBeside final : public testing_support::DiskPassThrough {
    public:
        bool WriteAtomic(const std::string& path, const std::string& content,
                         std::string* error) override {
            if (path != PlayerProgressHelper::UnreadableFilePath())
                return disk_->WriteAtomic(path, content, error);
            if (error) *error = "no space left";
            return false;
        }
    };
    TempDataFolder data;
    writeFile(PlayerProgressHelper::SaveFilePath(), "garbled by a bad sector");
    engine::LogCapture log;
    {
        InstalledFileSystem full(std::make_unique<NoRoomBeside>());
        expectSameSavedFields(PlayerProgressHelper::ReadPlayerProgress<PlayerProgress>(),
                              PlayerProgress{});
        PlayerProgressHelper::SavePlayerProgress(sampleRecord());
    }
    EXPECT_TRUE(log.contains(engine::LogLevel::Error, "no space left"));
    EXPECT_EQ(readFile(PlayerProgressHelper::SaveFilePath()), "garbled by a bad sector");
}

// A player who keeps the record elsewhere and links to it keeps the link; a link left at the old
// fixed name of the temporary file is never written through.
TEST(PlayerProgressHelper, ALinkedRecordIsSavedThroughItsLinkAndAStaleTemporaryLinkIsNotFollowed) {
    TempDataFolder data;
    TempDataFolder elsewhere;
    const std::string real = elsewhere.file("my-record");
    const std::string save = data.file("qzpp");
    writeFile(real, Encryptor::EncryptBase64(sampleRecord().ToJson().dump()));
    writeFile(data.file("victim"), "not the game's");
    std::filesystem::create_symlink(real, save);
    std::filesystem::create_symlink(data.file("victim"), save + ".tmp");
    engine::Application::SetPersistentDataPath(data.path());
    PlayerProgress p = PlayerProgressHelper::ReadPlayerProgress<PlayerProgress>();
    EXPECT_EQ(p.Level, 5);
    p.Level = 6;
    PlayerProgressHelper::SavePlayerProgress(p);
    EXPECT_TRUE(std::filesystem::is_symlink(save));
    EXPECT_EQ(PlayerProgressHelper::DecodeSaveText<PlayerProgress>(readFile(real))->Level, 6);
    EXPECT_EQ(readFile(data.file("victim")), "not the game's");
}

// A game that has not read the record (it stopped before, or reads another folder) never writes
// it: a save before the read leaves the player's file as it is.
TEST(PlayerProgressHelper, NothingIsSavedBeforeTheRecordIsRead) {
    TempDataFolder data;
    const std::string good = Encryptor::EncryptBase64(sampleRecord().ToJson().dump());
    writeFile(PlayerProgressHelper::SaveFilePath(), good);
    EXPECT_FALSE(PlayerProgressHelper::SavesProgress());
    PlayerProgressHelper::SavePlayerProgress(PlayerProgress{});
    EXPECT_EQ(readFile(PlayerProgressHelper::SaveFilePath()), good);
    {
        // Read in another folder: it does not count for this one.
        TempDataFolder other;
        PlayerProgressHelper::ReadPlayerProgress<PlayerProgress>();
        EXPECT_TRUE(PlayerProgressHelper::SavesProgress());
    }
    EXPECT_FALSE(PlayerProgressHelper::SavesProgress());
    PlayerProgressHelper::SavePlayerProgress(PlayerProgress{});
    EXPECT_EQ(readFile(PlayerProgressHelper::SaveFilePath()), good);
}

TEST(GameplayConfiguration, ClearAllGameFilesDeletesTheSaveFileAndThePreferences) {
    TempDataFolder data;
    saveAfterRead(sampleRecord());
    engine::PlayerPrefs::SetInt("volume", 3);
    engine::LogCapture log;
    game::GameplayConfiguration::ClearAllGameFiles();
    EXPECT_FALSE(engine::FileSystem::Get().Exists(PlayerProgressHelper::SaveFilePath()));
    EXPECT_FALSE(engine::PlayerPrefs::HasKey("volume"));
    EXPECT_TRUE(log.contains(engine::LogLevel::Info, "All data cleared!"));
    // Nothing to delete is not an error.
    game::GameplayConfiguration::ClearAllGameFiles();
    EXPECT_EQ(log.count("All data cleared!"), 2);
}
