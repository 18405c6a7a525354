/*
 * Checks a file layer that wraps another one and reports each successful change under one folder
 * through a callback. MemoryFileSystem plays the wrapped layer, keeping its files in a map and
 * failing its changes on demand. Fixture gives that layer away to the wrapper but keeps a raw
 * pointer to it, so a test can switch failure on, look at the stored files and count the
 * callbacks.
 */
#include "app/WriteBackFileSystem.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

#include "engine/core/Errors.h"

namespace {

// A file layer in memory that can be told to fail.
class MemoryFileSystem final : public engine::FileSystem {
public:
    // Borrowed, not owned: the map must outlive this layer.
    std::map<std::string, std::string>* files;
    bool fail = false;

    explicit MemoryFileSystem(std::map<std::string, std::string>* f) : files(f) {}
    bool Exists(const std::string& path) override { return files->count(path) > 0; }
    std::optional<std::string> ReadAll(const std::string& path, std::string* error) override {
        auto it = files->find(path);
        if (it == files->end()) {
            if (error) *error = "missing";
            return std::nullopt;
        }
        return it->second;
    }
    bool WriteAtomic(const std::string& path, const std::string& content,
                     std::string* error) override {
        // Checked before the map is touched, so a failed write leaves the old content in place.
        if (fail) {
            if (error) *error = "disk full";
            return false;
        }
        (*files)[path] = content;
        return true;
    }
    bool Remove(const std::string& path, std::string* error) override {
        if (fail) {
            if (error) *error = "read-only";
            return false;
        }
        // Erasing a path that isn't there still counts as success.
        files->erase(path);
        return true;
    }
    bool MakeDirectories(const std::string&, std::string* error) override {
        if (fail && error) *error = "read-only";
        return !fail;
    }
    std::unique_ptr<engine::FileLock> Lock(const std::string&, bool*, std::string*) override {
        return std::make_unique<engine::FileLock>();
    }
    void RemoveTemporaries(const std::string&) override {}
};

struct Fixture {
    // Declared before fs, so it is destroyed after it; the layer handed to fs points into this
    // map.
    std::map<std::string, std::string> files;
    MemoryFileSystem* below = nullptr;
    int writeBacks = 0;
    std::unique_ptr<app::WriteBackFileSystem> fs;

    explicit Fixture(const std::string& folder) {
        auto mem = std::make_unique<MemoryFileSystem>(&files);
        // Taken before the move below, which leaves mem null.
        below = mem.get();
        // The callback holds this, so a Fixture must stay where it was built.
        fs = std::make_unique<app::WriteBackFileSystem>(std::move(mem), folder,
                                                        [this] { ++writeBacks; });
    }
};

TEST(WriteBackFileSystemTest, EveryChangeInTheFolderIsWrittenBackAtOnce) {
    // The trailing slash is deliberate variety: the other tests pass "/save", and both forms must
    // cover the same files.
    Fixture f("/save/");
    std::string error;
    ASSERT_TRUE(f.fs->WriteAtomic("/save/qzpp", "e30=", &error));
    EXPECT_EQ(f.writeBacks, 1);
    EXPECT_EQ(f.files["/save/qzpp"], "e30=");
    ASSERT_TRUE(f.fs->WriteAtomic("/save/qzpp", "eyJMZXZlbCI6MX0=", &error));
    EXPECT_EQ(f.writeBacks, 2);
    EXPECT_EQ(f.fs->ReadAll("/save/qzpp", &error).value_or(""), "eyJMZXZlbCI6MX0=");
    EXPECT_TRUE(f.fs->Exists("/save/qzpp"));
    ASSERT_TRUE(f.fs->Remove("/save/qzpp", &error));
    EXPECT_EQ(f.writeBacks, 3);
    ASSERT_TRUE(f.fs->MakeDirectories("/save/sub", &error));
    EXPECT_EQ(f.writeBacks, 4);
    // Reading changes nothing to write back.
    f.fs->ReadAll("/save/none", &error);
    f.fs->Exists("/save/none");
    EXPECT_EQ(f.writeBacks, 4);
}

TEST(WriteBackFileSystemTest, FailedChangesAreNotWrittenBackAndKeepTheirError) {
    Fixture f("/save");
    f.below->fail = true;
    std::string error;
    EXPECT_FALSE(f.fs->WriteAtomic("/save/qzpp", "x", &error));
    // The text comes from the layer below, so the wrapper has to pass its error on unchanged.
    EXPECT_EQ(error, "disk full");
    EXPECT_FALSE(f.fs->Remove("/save/qzpp", &error));
    EXPECT_EQ(error, "read-only");
    EXPECT_FALSE(f.fs->MakeDirectories("/save", &error));
    EXPECT_EQ(f.writeBacks, 0);
}

TEST(WriteBackFileSystemTest, OnlyPathsInsideTheFolderCount) {
    Fixture f("/save");
    struct Case {
        const char* path;
        bool covered;
    };
    // path, inside the folder
    const Case cases[] = {
        {"/save", true}, {"/save/qzpp", true},        {"/save/a/b", true},  {"/saved/qzpp", false},
        {"/sav", false}, {"/assets/levels/x", false}, {"save/qzpp", false}, {"", false},
    };
    // "/saved/qzpp" starts with the same letters as "/save" but is a sibling, so comparing
    // prefixes without the separator would fail here.
    for (const Case& c : cases) EXPECT_EQ(f.fs->Covers(c.path), c.covered) << c.path;
    std::string error;
    // Writes outside the folder still succeed; they just leave the count at 0.
    ASSERT_TRUE(f.fs->WriteAtomic("/saved/qzpp", "x", &error));
    ASSERT_TRUE(f.fs->WriteAtomic("/tmp/x", "x", &error));
    EXPECT_EQ(f.writeBacks, 0);
}

TEST(WriteBackFileSystemTest, RefusesToStartWithoutALayerOrAFolder) {
    EXPECT_THROW(app::WriteBackFileSystem(nullptr, "/save", [] {}), engine::ProgrammingError);
    std::map<std::string, std::string> files;
    // The layer is valid this time, so only the empty folder can cause the throw.
    EXPECT_THROW(app::WriteBackFileSystem(std::make_unique<MemoryFileSystem>(&files), "", [] {}),
                 engine::ProgrammingError);
}

}  // namespace
