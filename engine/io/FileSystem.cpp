#include "engine/io/FileSystem.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace engine {

namespace {

std::string describe(const std::string& what, const std::string& path) {
    return what + " \"" + path + "\": " + std::strerror(errno);
}

class DiskFileSystem final : public FileSystem {
public:
    bool Exists(const std::string& path) override {
        struct stat st {};
        return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
    }

    std::optional<std::string> ReadAll(const std::string& path, std::string* error) override {
        // A folder opens as a stream that reads as empty: refuse it rather than give "".
        struct stat st {};
        if (::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) {
            errno = EISDIR;
            if (error) *error = describe("cannot read", path);
            return std::nullopt;
        }
        std::ifstream in(path, std::ios::binary);
        if (!in) {
            if (error) *error = describe("cannot open", path);
            return std::nullopt;
        }
        std::ostringstream ss;
        ss << in.rdbuf();
        if (in.bad()) {
            if (error) *error = describe("cannot read", path);
            return std::nullopt;
        }
        return ss.str();
    }

    bool WriteAtomic(const std::string& path, const std::string& content,
                     std::string* error) override {
        const std::string tmp = path + ".tmp";
        const int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        if (fd < 0) {
            if (error) *error = describe("cannot create", tmp);
            return false;
        }
        const char* p = content.data();
        size_t left = content.size();
        while (left > 0) {
            const ssize_t n = ::write(fd, p, left);
            if (n < 0) {
                if (errno == EINTR) continue;
                if (error) *error = describe("cannot write", tmp);
                ::close(fd);
                ::unlink(tmp.c_str());
                return false;
            }
            p += n;
            left -= static_cast<size_t>(n);
        }
        if (::fsync(fd) != 0) {
            if (error) *error = describe("cannot flush", tmp);
            ::close(fd);
            ::unlink(tmp.c_str());
            return false;
        }
        if (::close(fd) != 0) {
            if (error) *error = describe("cannot close", tmp);
            ::unlink(tmp.c_str());
            return false;
        }
        if (::rename(tmp.c_str(), path.c_str()) != 0) {
            if (error) *error = describe("cannot replace", path);
            ::unlink(tmp.c_str());
            return false;
        }
        // Without this the rename itself may not survive a power cut.
        const std::string dir = std::filesystem::path(path).parent_path().string();
        const int dfd = ::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (dfd >= 0) {
            ::fsync(dfd);
            ::close(dfd);
        }
        return true;
    }

    bool Remove(const std::string& path, std::string* error) override {
        if (::unlink(path.c_str()) != 0 && errno != ENOENT) {
            if (error) *error = describe("cannot delete", path);
            return false;
        }
        return true;
    }

    bool MakeDirectories(const std::string& path, std::string* error) override {
        std::error_code ec;
        std::filesystem::create_directories(path, ec);
        if (ec && !std::filesystem::is_directory(path)) {
            if (error) *error = "cannot create folder \"" + path + "\": " + ec.message();
            return false;
        }
        return true;
    }
};

std::unique_ptr<FileSystem>& current() {
    static std::unique_ptr<FileSystem> fs = FileSystem::MakeDisk();
    return fs;
}

}  // namespace

FileSystem& FileSystem::Get() { return *current(); }

std::unique_ptr<FileSystem> FileSystem::Install(std::unique_ptr<FileSystem> fs) {
    std::unique_ptr<FileSystem> old = std::move(current());
    current() = fs ? std::move(fs) : MakeDisk();
    return old;
}

std::unique_ptr<FileSystem> FileSystem::MakeDisk() { return std::make_unique<DiskFileSystem>(); }

}  // namespace engine
