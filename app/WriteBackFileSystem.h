#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/io/FileSystem.h"

namespace app {

/// A file layer for a folder whose changes live in memory until they are written back to
/// storage that survives the process (the web page's save folder, kept in the browser's
/// database). Passes every call to the layer below; after each change under `folder` that
/// succeeded it calls `writeBack`, so no save waits for the page to be closed.
class WriteBackFileSystem final : public engine::FileSystem {
public:
    WriteBackFileSystem(std::unique_ptr<engine::FileSystem> below, std::string folder,
                        std::function<void()> writeBack);

    bool Exists(const std::string& path) override { return below_->Exists(path); }
    std::optional<std::string> ReadAll(const std::string& path, std::string* error) override {
        return below_->ReadAll(path, error);
    }
    bool WriteAtomic(const std::string& path, const std::string& content,
                     std::string* error) override;
    bool Remove(const std::string& path, std::string* error) override;
    bool MakeDirectories(const std::string& path, std::string* error) override;
    std::unique_ptr<engine::FileLock> Lock(const std::string& path, bool* busy,
                                           std::string* error) override {
        return below_->Lock(path, busy, error);
    }
    void RemoveTemporaries(const std::string& path) override { below_->RemoveTemporaries(path); }

    /// Whether `path` lies in the folder (the folder itself included).
    bool Covers(const std::string& path) const;

private:
    void changed(const std::string& path);

    std::unique_ptr<engine::FileSystem> below_;
    std::string folder_;
    std::function<void()> writeBack_;
};

}  // namespace app
