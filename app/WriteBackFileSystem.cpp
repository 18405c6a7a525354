/*
 * Puts the layer below first in each changing call: it acts, and its failure is returned at once
 * with whatever it put in the error text. Only a success reaches changed(), which asks Covers()
 * whether the path calls for a write back.
 */
#include "app/WriteBackFileSystem.h"

#include <utility>

#include "engine/core/Errors.h"

namespace app {

WriteBackFileSystem::WriteBackFileSystem(std::unique_ptr<engine::FileSystem> below,
                                         std::string folder, std::function<void()> writeBack)
    : below_(std::move(below)), folder_(std::move(folder)), writeBack_(std::move(writeBack)) {
    if (!below_) engine::Fail("WriteBackFileSystem::WriteBackFileSystem(): no layer below");
    while (folder_.size() > 1 && folder_.back() == '/') folder_.pop_back();
    // Only an empty argument fails here, as the loop stops at one character: "/save//" becomes
    // "/save" and "/" stays.
    if (folder_.empty()) engine::Fail("WriteBackFileSystem::WriteBackFileSystem(): empty folder");
}

bool WriteBackFileSystem::Covers(const std::string& path) const {
    if (folder_ == "/") return !path.empty() && path.front() == '/';
    // A path shorter than the folder already differs here, so the index below stays within the
    // string.
    if (path.compare(0, folder_.size(), folder_) != 0) return false;
    // "/save" covers "/save" and "/save/qzpp", not "/saved/qzpp".
    return path.size() == folder_.size() || path[folder_.size()] == '/';
}

void WriteBackFileSystem::changed(const std::string& path) {
    // Calling an empty std::function would throw, so a missing callback just means no write back.
    if (writeBack_ && Covers(path)) writeBack_();
}

bool WriteBackFileSystem::WriteAtomic(const std::string& path, const std::string& content,
                                      std::string* error) {
    if (!below_->WriteAtomic(path, content, error)) return false;
    changed(path);
    return true;
}

bool WriteBackFileSystem::Remove(const std::string& path, std::string* error) {
    if (!below_->Remove(path, error)) return false;
    changed(path);
    return true;
}

bool WriteBackFileSystem::MakeDirectories(const std::string& path, std::string* error) {
    if (!below_->MakeDirectories(path, error)) return false;
    changed(path);
    return true;
}

}  // namespace app
