/*
 * Sends each call either to a map in memory or to the disk, depending on whether mine finds the
 * path in the chosen folder. Reads and writes in that folder work on the public files map, which a
 * target may also fill and inspect directly.
 */
#include "fuzz/targets/MemoryFileSystem.h"

namespace fuzz {

MemoryFileSystem::MemoryFileSystem(std::string folder)
    : folder_(std::move(folder)), disk_(MakeDisk()) {}

// The added slash keeps siblings apart: /data owns /data/a but not /database. The folder must
// therefore be given without a closing slash.
bool MemoryFileSystem::mine(const std::string& path) const {
    return path == folder_ || path.rfind(folder_ + "/", 0) == 0;
}

bool MemoryFileSystem::Exists(const std::string& path) {
    return mine(path) ? files.count(path) > 0 : disk_->Exists(path);
}

std::optional<std::string> MemoryFileSystem::ReadAll(const std::string& path, std::string* error) {
    if (!mine(path)) return disk_->ReadAll(path, error);
    auto it = files.find(path);
    if (it == files.end()) {
        if (error) *error = "cannot open \"" + path + "\": No such file or directory";
        return std::nullopt;
    }
    return it->second;
}

bool MemoryFileSystem::WriteAtomic(const std::string& path, const std::string& content,
                                   std::string* error) {
    if (!mine(path)) return disk_->WriteAtomic(path, content, error);
    files[path] = content;
    return true;
}

bool MemoryFileSystem::Remove(const std::string& path, std::string* error) {
    if (!mine(path)) return disk_->Remove(path, error);
    // Removing a file that is not there also succeeds.
    files.erase(path);
    return true;
}

bool MemoryFileSystem::MakeDirectories(const std::string& path, std::string* error) {
    return mine(path) || disk_->MakeDirectories(path, error);
}

std::unique_ptr<engine::FileLock> MemoryFileSystem::Lock(const std::string& path, bool* busy,
                                                         std::string* error) {
    if (!mine(path)) return disk_->Lock(path, busy, error);
    if (busy) *busy = false;
    return std::make_unique<engine::FileLock>();
}

void MemoryFileSystem::RemoveTemporaries(const std::string& path) {
    // The folder in memory needs no clearing, since WriteAtomic stores the content directly under
    // its final path.
    if (!mine(path)) disk_->RemoveTemporaries(path);
}

}  // namespace fuzz
