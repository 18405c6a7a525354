#include "engine/io/FileSystem.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <thread>

#include "support/TempDir.h"

namespace {

namespace fs = std::filesystem;
using testing_support::TempDir;

engine::FileSystem& disk() {
    static std::unique_ptr<engine::FileSystem> d = engine::FileSystem::MakeDisk();
    return *d;
}

std::string slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void put(const std::string& path, const std::string& content) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << content;
}

std::set<std::string> names(const std::string& folder) {
    std::set<std::string> out;
    for (const auto& e : fs::directory_iterator(folder)) out.insert(e.path().filename().string());
    return out;
}

}  // namespace

// Columns: what stands at the path, the refusal. Nothing is waited on and nothing is read
// without end.
TEST(FileSystem, ReadsOnlyRegularFilesOfAReasonableSize) {
    TempDir dir;
    fs::create_directory(dir.file("folder"));
    ASSERT_EQ(::mkfifo(dir.file("pipe").c_str(), 0600), 0);
    { std::ofstream huge(dir.file("huge")); }
    fs::resize_file(dir.file("huge"), engine::FileSystem::kMaxReadBytes + 1);  // sparse
    const std::pair<std::string, std::string> refused[] = {
        {dir.file("none"), "cannot open \"" + dir.file("none") + "\": No such file or directory"},
        {dir.file("folder"), "cannot read \"" + dir.file("folder") + "\": Is a directory"},
        {dir.file("pipe"), "cannot read \"" + dir.file("pipe") + "\": not a regular file"},
        {"/dev/zero", "cannot read \"/dev/zero\": not a regular file"},
        {dir.file("huge"), "cannot read \"" + dir.file("huge") + "\": larger than 16 MiB"},
    };
    for (const auto& [path, message] : refused) {
        std::string error;
        EXPECT_FALSE(disk().ReadAll(path, &error)) << path;
        EXPECT_EQ(error, message);
    }
    put(dir.file("real"), "content");
    fs::create_symlink("real", dir.file("link"));
    EXPECT_EQ(disk().ReadAll(dir.file("link"), nullptr), "content");
    // A link that leads nowhere is something at the path all the same.
    fs::create_symlink("gone", dir.file("dangling"));
    EXPECT_TRUE(disk().Exists(dir.file("dangling")));
    EXPECT_TRUE(disk().Exists(dir.file("folder")));
    EXPECT_FALSE(disk().Exists(dir.file("none")));
}

// A save file that is a link (the player keeps the record elsewhere) stays a link: the file it
// leads to is replaced, in its own folder.
TEST(FileSystem, AReplacementWritesThroughALinkAndKeepsIt) {
    TempDir dir;
    fs::create_directories(dir.file("elsewhere/deeper"));
    put(dir.file("elsewhere/deeper/record"), "old");
    fs::create_symlink("elsewhere/link2", dir.file("relative"));
    fs::create_symlink("deeper/record", dir.file("elsewhere/link2"));
    fs::create_symlink(dir.file("elsewhere/deeper/record"), dir.file("absolute"));
    fs::create_symlink("elsewhere/deeper/new", dir.file("to-a-new-file"));
    for (const char* link : {"relative", "absolute"}) {
        const std::string content = std::string("through ") + link;
        ASSERT_TRUE(disk().WriteAtomic(dir.file(link), content, nullptr)) << link;
        EXPECT_TRUE(fs::is_symlink(dir.file(link)));
        EXPECT_EQ(slurp(dir.file("elsewhere/deeper/record")), content);
    }
    ASSERT_TRUE(disk().WriteAtomic(dir.file("to-a-new-file"), "first", nullptr));
    EXPECT_TRUE(fs::is_symlink(dir.file("to-a-new-file")));
    EXPECT_EQ(slurp(dir.file("elsewhere/deeper/new")), "first");
    EXPECT_EQ(names(dir.file("elsewhere/deeper")), (std::set<std::string>{"new", "record"}));

    fs::create_symlink("loop-b", dir.file("loop-a"));
    fs::create_symlink("loop-a", dir.file("loop-b"));
    std::string error;
    EXPECT_FALSE(disk().WriteAtomic(dir.file("loop-a"), "x", &error));
    EXPECT_EQ(error.rfind("cannot follow the link \"" + dir.file("loop-a") + "\"", 0), 0u) << error;
    EXPECT_TRUE(fs::is_symlink(dir.file("loop-a")));
}

// A temporary file is always new: a link left where an old save's temporary file stood is never
// written through, and a replacement that fails takes its temporary file away.
TEST(FileSystem, AReplacementNeverOpensWhatStandsAtATemporaryName) {
    TempDir dir;
    put(dir.file("victim"), "not yours");
    fs::create_symlink(dir.file("victim"), dir.file("qzpp.tmp"));
    ASSERT_TRUE(disk().WriteAtomic(dir.file("qzpp"), "record", nullptr));
    EXPECT_EQ(slurp(dir.file("victim")), "not yours");
    EXPECT_EQ(slurp(dir.file("qzpp")), "record");
    EXPECT_FALSE(fs::is_symlink(dir.file("qzpp")));

    // A folder in the way: the rename fails, the folder stays, no temporary file is left.
    fs::create_directories(dir.file("blocked/inside"));
    std::string error;
    EXPECT_FALSE(disk().WriteAtomic(dir.file("blocked"), "record", &error));
    EXPECT_EQ(error.rfind("cannot replace \"" + dir.file("blocked") + "\"", 0), 0u) << error;
    EXPECT_TRUE(fs::is_directory(dir.file("blocked/inside")));
    EXPECT_EQ(names(dir.path()), (std::set<std::string>{"blocked", "qzpp", "qzpp.tmp", "victim"}));
}

// Two writers replacing one file at once (two games saving at the same moment): each has a
// temporary file of its own, so the file always holds one whole content, never a mix.
TEST(FileSystem, TwoWritersAtOnceLeaveOneWholeContent) {
    TempDir dir;
    const std::string path = dir.file("qzpp");
    const std::string a(3000, 'a'), b(2000, 'b');
    put(path, a);
    std::atomic<bool> failed{false};
    std::atomic<int> running{2};
    auto writer = [&](const std::string& content) {
        for (int i = 0; i < 300; ++i)
            if (!disk().WriteAtomic(path, content, nullptr)) failed = true;
        --running;
    };
    std::thread first(writer, a), second(writer, b);
    int reads = 0;
    while (running > 0) {
        const auto now = disk().ReadAll(path, nullptr);
        ASSERT_TRUE(now && (*now == a || *now == b)) << (now ? now->size() : 0);
        ++reads;
    }
    first.join();
    second.join();
    EXPECT_FALSE(failed);
    EXPECT_GT(reads, 0);
    EXPECT_EQ(names(dir.path()), (std::set<std::string>{"qzpp"}));
}

// One holder at a time, in this process or another; the lock goes with the process that held
// it, however it ends.
TEST(FileSystem, ALockHasOneHolderAndGoesWithItsProcess) {
    TempDir dir;
    const std::string path = dir.file("qzpp.lock");
    bool busy = true;
    std::string error;
    auto held = disk().Lock(path, &busy, &error);
    ASSERT_TRUE(held) << error;
    EXPECT_FALSE(busy);
    EXPECT_FALSE(disk().Lock(path, &busy, &error));
    EXPECT_TRUE(busy);
    held.reset();
    ASSERT_TRUE(disk().Lock(path, &busy, nullptr));

    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        auto mine = disk().Lock(path, nullptr, nullptr);
        const char c = mine ? 'y' : 'n';
        if (::write(ready[1], &c, 1) != 1) ::_exit(2);
        ::pause();
        ::_exit(0);
    }
    char c = 0;
    ASSERT_EQ(::read(ready[0], &c, 1), 1);
    EXPECT_EQ(c, 'y');
    EXPECT_FALSE(disk().Lock(path, &busy, nullptr));
    EXPECT_TRUE(busy);
    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);
    EXPECT_TRUE(disk().Lock(path, &busy, nullptr));
    ::close(ready[0]);
    ::close(ready[1]);

    // A link at the lock's name is not followed; the lock is refused, not busy.
    put(dir.file("victim"), "x");
    fs::create_symlink(dir.file("victim"), dir.file("linked.lock"));
    EXPECT_FALSE(disk().Lock(dir.file("linked.lock"), &busy, &error));
    EXPECT_FALSE(busy);
    EXPECT_NE(error.find(dir.file("linked.lock")), std::string::npos) << error;
}

TEST(FileSystem, TemporaryFilesOfAFileAreRemovedAndNothingElse) {
    TempDir dir;
    for (const char* name : {"qzpp", "qzpp.tmp", "qzpp.tmp-Ab12Cd", "qzpp.tmp-x", "qzpp.tmpfile",
                             "qzpp.unreadable", "other.tmp-Ab12Cd"})
        put(dir.file(name), name);
    disk().RemoveTemporaries(dir.file("qzpp"));
    EXPECT_EQ(names(dir.path()), (std::set<std::string>{"qzpp", "qzpp.tmpfile", "qzpp.unreadable",
                                                        "other.tmp-Ab12Cd"}));
}
