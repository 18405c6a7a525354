/*
 * Lets a test swap the program's file system for one that fails where the test wants it to. A
 * layer derived from the first class overrides some calls and leaves the rest to the disk; the
 * second class installs it for a scope. Scopes may nest, as each one hands back what it found.
 */
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "engine/io/FileSystem.h"

namespace testing_support {

/// The real disk, for a test layer that overrides only the calls it makes fail.
class DiskPassThrough : public engine::FileSystem {
public:
    bool Exists(const std::string& path) override { return disk_->Exists(path); }
    std::optional<std::string> ReadAll(const std::string& path, std::string* error) override {
        return disk_->ReadAll(path, error);
    }
    bool WriteAtomic(const std::string& path, const std::string& content,
                     std::string* error) override {
        return disk_->WriteAtomic(path, content, error);
    }
    bool Remove(const std::string& path, std::string* error) override {
        return disk_->Remove(path, error);
    }
    bool MakeDirectories(const std::string& path, std::string* error) override {
        return disk_->MakeDirectories(path, error);
    }
    std::unique_ptr<engine::FileLock> Lock(const std::string& path, bool* busy,
                                           std::string* error) override {
        return disk_->Lock(path, busy, error);
    }
    void RemoveTemporaries(const std::string& path) override { disk_->RemoveTemporaries(path); }

protected:
    // A disk of its own, not the layer installed at the time, so one test layer put over another
    // bypasses it. Protected so that an override can still pass a call on.
    std::unique_ptr<engine::FileSystem> disk_ = MakeDisk();
};

/// Puts a file layer in place for the scope, and the previous one back after it.
class InstalledFileSystem {
public:
    // `Install` hands back the layer it replaces, and this object owns that one until the scope
    // ends.
    explicit InstalledFileSystem(std::unique_ptr<engine::FileSystem> fs)
        : previous_(engine::FileSystem::Install(std::move(fs))) {}
    // The test layer comes back as the ignored result and is destroyed here, so pointers to it
    // must not be used after the scope.
    ~InstalledFileSystem() { engine::FileSystem::Install(std::move(previous_)); }
    // Not copyable, because the previous layer may be put back just once.
    InstalledFileSystem(const InstalledFileSystem&) = delete;
    InstalledFileSystem& operator=(const InstalledFileSystem&) = delete;

private:
    std::unique_ptr<engine::FileSystem> previous_;
};

}  // namespace testing_support
