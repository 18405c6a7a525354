#pragma once

#include <memory>
#include <optional>
#include <string>

namespace engine {

/// The file layer the game saves and loads through. Tests install a layer that fails on purpose
/// (a missing, read-only or full folder) with FileSystem::Install.
class FileSystem {
public:
    virtual ~FileSystem() = default;

    virtual bool Exists(const std::string& path) = 0;
    /// The whole file, or nothing when it cannot be read (`error` says why).
    virtual std::optional<std::string> ReadAll(const std::string& path, std::string* error) = 0;
    /// Replaces the file as a whole: writes a temporary file in the same folder, flushes it to the
    /// disk, renames it over the old one and flushes the folder. Until the rename the old content
    /// stays intact; after it the new content is complete. False (with `error`) when any step
    /// failed; the old file is then untouched.
    virtual bool WriteAtomic(const std::string& path, const std::string& content,
                             std::string* error) = 0;
    virtual bool Remove(const std::string& path, std::string* error) = 0;
    /// Creates the folder and its parents.
    virtual bool MakeDirectories(const std::string& path, std::string* error) = 0;

    /// The layer in use (the real disk unless a test installed another).
    static FileSystem& Get();
    /// Installs `fs` and returns the previous layer; nullptr restores the disk.
    static std::unique_ptr<FileSystem> Install(std::unique_ptr<FileSystem> fs);
    /// The real disk.
    static std::unique_ptr<FileSystem> MakeDisk();
};

}  // namespace engine
