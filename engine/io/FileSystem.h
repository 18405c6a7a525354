#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string>

namespace engine {

/// A lock on a file, held by this process for as long as the object lives. The operating system
/// lets go of it when the process ends, however it ends.
class FileLock {
public:
    virtual ~FileLock() = default;
};

/// The file layer the game saves and loads through. Tests install a layer that fails on purpose
/// (a missing, read-only or full folder) with FileSystem::Install.
class FileSystem {
public:
    /// The largest file ReadAll reads: far above any file of the game (the largest asset is a
    /// quarter of a megabyte), so that a stray huge file cannot take the memory.
    static constexpr std::size_t kMaxReadBytes = 16u << 20;

    virtual ~FileSystem() = default;

    /// Whether anything is at the path: a file, a folder, a link (even one that leads nowhere).
    virtual bool Exists(const std::string& path) = 0;
    /// The whole file, or nothing when it cannot be read (`error` says why). Only a regular file
    /// of at most kMaxReadBytes is read: a folder, a device or a pipe is refused, never waited on.
    virtual std::optional<std::string> ReadAll(const std::string& path, std::string* error) = 0;
    /// Replaces the file as a whole: writes a temporary file of its own in the same folder,
    /// flushes it to the disk, renames it over the old one and flushes the folder. Until the
    /// rename the old content stays intact; after it the new content is complete. When `path` is
    /// a link, the file it leads to is replaced and the link stays. False (with `error`) when any
    /// step failed; the old file is then untouched and the temporary file gone.
    virtual bool WriteAtomic(const std::string& path, const std::string& content,
                             std::string* error) = 0;
    virtual bool Remove(const std::string& path, std::string* error) = 0;
    /// Creates the folder and its parents.
    virtual bool MakeDirectories(const std::string& path, std::string* error) = 0;
    /// Takes the lock of the file at `path` (created when missing) without waiting for it.
    /// Nothing when it is not taken: `busy` is set when another process holds it; otherwise the
    /// file could not be made or locked, and `error` says why.
    virtual std::unique_ptr<FileLock> Lock(const std::string& path, bool* busy,
                                           std::string* error) = 0;
    /// Removes the temporary files that interrupted replacements of `path` left behind. Only for
    /// a caller that knows that no replacement of `path` is under way (it holds the lock).
    virtual void RemoveTemporaries(const std::string& path) = 0;

    /// The layer in use (the real disk unless a test installed another).
    static FileSystem& Get();
    /// Installs `fs` and returns the previous layer; nullptr restores the disk.
    static std::unique_ptr<FileSystem> Install(std::unique_ptr<FileSystem> fs);
    /// The real disk.
    static std::unique_ptr<FileSystem> MakeDisk();
};

}  // namespace engine
