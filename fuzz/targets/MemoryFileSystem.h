#pragma once

#include <map>
#include <memory>
#include <string>

#include "engine/io/FileSystem.h"

namespace fuzz {

/// Keeps the files of one folder in memory and passes every other path to the disk: a save file
/// can be read and written millions of times without touching the disk, while the assets still
/// come from the asset folder.
class MemoryFileSystem final : public engine::FileSystem {
public:
    explicit MemoryFileSystem(std::string folder);

    bool Exists(const std::string& path) override;
    std::optional<std::string> ReadAll(const std::string& path, std::string* error) override;
    bool WriteAtomic(const std::string& path, const std::string& content,
                     std::string* error) override;
    bool Remove(const std::string& path, std::string* error) override;
    bool MakeDirectories(const std::string& path, std::string* error) override;
    /// A lock of the folder is always granted: the fuzzing process is the only game.
    std::unique_ptr<engine::FileLock> Lock(const std::string& path, bool* busy,
                                           std::string* error) override;
    void RemoveTemporaries(const std::string& path) override;

    /// The folder's files, by full path.
    std::map<std::string, std::string> files;

private:
    bool mine(const std::string& path) const;

    std::string folder_;
    std::unique_ptr<engine::FileSystem> disk_;
};

}  // namespace fuzz
