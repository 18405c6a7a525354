/*
 * Implements the file layer on POSIX calls and holds the one instance that Get hands out and
 * Install swaps. Reading opens first and then checks the open descriptor; writing builds a
 * complete temporary file beside the target and renames it into place. Writing and the clean-up of
 * temporaries both resolve links first, so they work in the same folder. Failures are returned
 * with a text made from errno, which makes the order of calls on the error paths matter.
 */
#include "engine/io/FileSystem.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <filesystem>

namespace engine {

namespace {

// What follows a file's name in the names of its temporary files: "qzpp.tmp-Ab12Cd".
constexpr const char* kTemporary = ".tmp-";
// Links followed to the file a link leads to, as the system itself follows them.
constexpr int kMaxLinks = 40;

// Reads errno as it is at the call, so it must run before anything else that may change errno.
// Callers that find a fault themselves set errno first to get the matching text.
std::string describe(const std::string& what, const std::string& path) {
    return what + " \"" + path + "\": " + std::strerror(errno);
}

// A bare name such as "prefs.json" has an empty parent, which stands for the current folder.
std::string folderOf(const std::string& path) {
    const std::string dir = std::filesystem::path(path).parent_path().string();
    return dir.empty() ? "." : dir;
}

// The file that `path` stands for: the path itself, or where its links lead. The file itself need
// not exist (a link may lead to a file not written yet).
bool followLinks(const std::string& path, std::string& target, std::string* error) {
    target = path;
    for (int hops = 0;; ++hops) {
        struct stat st {};
        // A failing lstat also ends the walk with success: the name reached so far is where a new
        // file will be made.
        if (::lstat(target.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return true;
        // Forty links are followed and a forty-first is refused, so two links that lead to each
        // other end here instead of looping forever.
        if (hops == kMaxLinks) {
            errno = ELOOP;
            if (error) *error = describe("cannot follow the link", path);
            return false;
        }
        char buffer[PATH_MAX];
        const ssize_t n = ::readlink(target.c_str(), buffer, sizeof buffer);
        // readlink cuts a long target without an error, so a completely filled buffer is taken as
        // too long.
        if (n < 0 || n == static_cast<ssize_t>(sizeof buffer)) {
            if (n >= 0) errno = ENAMETOOLONG;
            if (error) *error = describe("cannot follow the link", target);
            return false;
        }
        const std::string link(buffer, static_cast<size_t>(n));
        // A relative link counts from its own folder: "../b/p.json" found at "/a/p.json" gives
        // "/a/../b/p.json".
        target = link.front() == '/' ? link : folderOf(target) + "/" + link;
    }
}

// Owns the descriptor. Closing it releases the lock, so the object must outlive the work it
// protects.
class DiskLock final : public FileLock {
public:
    explicit DiskLock(int fd) : fd_(fd) {}
    ~DiskLock() override { ::close(fd_); }

private:
    int fd_;
};

class DiskFileSystem final : public FileSystem {
public:
    bool Exists(const std::string& path) override {
        struct stat st {};
        return ::lstat(path.c_str(), &st) == 0;
    }

    std::optional<std::string> ReadAll(const std::string& path, std::string* error) override {
        // Without O_NONBLOCK, opening a pipe would wait for a writer that may never come.
        const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0) {
            if (error) *error = describe("cannot open", path);
            return std::nullopt;
        }
        std::optional<std::string> text = readOpen(fd, path, error);
        ::close(fd);
        return text;
    }

    bool WriteAtomic(const std::string& path, const std::string& content,
                     std::string* error) override {
        std::string target;
        if (!followLinks(path, target, error)) return false;
        // A name of its own, made with O_EXCL: two saves at once never share a temporary file, and
        // whatever stands at a name already (a link, a file of another save) is never opened.
        std::string tmp = target + kTemporary + "XXXXXX";
        // Overwrites the six X's inside tmp, so from here on tmp holds the real name for the
        // messages, the rename and the removal.
        const int fd = ::mkostemp(tmp.data(), O_CLOEXEC);
        if (fd < 0) {
            if (error) *error = describe("cannot create", target + kTemporary + "...");
            return false;
        }
        // Builds the message before unlink can change errno. It does not close fd, so each caller
        // does that first.
        const auto fail = [&](const char* what, const std::string& name) {
            if (error) *error = describe(what, name);
            ::unlink(tmp.c_str());
            return false;
        };
        // The new file keeps the old one's permissions; a first one is the player's alone.
        struct stat old {};
        // The mask drops the file type and keeps the permission bits: 0100644 becomes 0644. With
        // no old file, the owner-only mode from mkostemp remains.
        if (::stat(target.c_str(), &old) == 0 && S_ISREG(old.st_mode) &&
            ::fchmod(fd, old.st_mode & 07777) != 0) {
            ::close(fd);
            return fail("cannot set the permissions of", tmp);
        }
        const char* p = content.data();
        size_t left = content.size();
        while (left > 0) {
            // One call may take only a part: if 4096 of 10000 bytes go out, the next round starts
            // at the remaining 5904. Empty content skips the loop and gives an empty file.
            const ssize_t n = ::write(fd, p, left);
            if (n < 0) {
                // A signal arrived before any byte was written, so the same bytes are tried again.
                if (errno == EINTR) continue;
                ::close(fd);
                return fail("cannot write", tmp);
            }
            p += n;
            left -= static_cast<size_t>(n);
        }
        // The data must reach the disk before the rename, or a power cut could leave the final
        // name on incomplete content.
        if (::fsync(fd) != 0) {
            ::close(fd);
            return fail("cannot flush", tmp);
        }
        if (::close(fd) != 0) return fail("cannot close", tmp);
        // Both names are in one folder, hence on one file system, where rename swaps the file in a
        // single step.
        if (::rename(tmp.c_str(), target.c_str()) != 0) return fail("cannot replace", target);
        // Without this the rename itself may not survive a power cut.
        const int dfd = ::open(folderOf(target).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (dfd >= 0) {
            ::fsync(dfd);
            ::close(dfd);
        }
        return true;
    }

    bool Remove(const std::string& path, std::string* error) override {
        // A file that is already missing counts as deleted. A link is removed itself, not the file
        // it leads to.
        if (::unlink(path.c_str()) != 0 && errno != ENOENT) {
            if (error) *error = describe("cannot delete", path);
            return false;
        }
        return true;
    }

    bool MakeDirectories(const std::string& path, std::string* error) override {
        std::error_code ec;
        std::filesystem::create_directories(path, ec);
        // An error does not matter if the folder is there after all.
        if (ec && !std::filesystem::is_directory(path)) {
            if (error) *error = "cannot create folder \"" + path + "\": " + ec.message();
            return false;
        }
        return true;
    }

    std::unique_ptr<FileLock> Lock(const std::string& path, bool* busy,
                                   std::string* error) override {
        if (busy) *busy = false;
        const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd < 0) {
            if (error) *error = describe("cannot open the lock file", path);
            return nullptr;
        }
        // The lock belongs to this opening of the file, so a second Lock on the same path is
        // refused even within one process.
        if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
            // errno is read here first, before the calls below can change it.
            if (busy) *busy = errno == EWOULDBLOCK;
            if (error) *error = describe("cannot lock", path);
            ::close(fd);
            return nullptr;
        }
        return std::make_unique<DiskLock>(fd);
    }

    void RemoveTemporaries(const std::string& path) override {
        std::string target;
        // Temporaries lie beside the file a link leads to, not beside the link.
        if (!followLinks(path, target, nullptr)) return;
        const std::filesystem::path file(target);
        const std::string name = file.filename().string();
        std::error_code ec;
        // With ec, a folder that cannot be opened gives an empty range instead of an exception.
        for (const auto& entry : std::filesystem::directory_iterator(folderOf(target), ec)) {
            const std::string other = entry.path().filename().string();
            // "NAME.tmp" is what saves left behind before they had names of their own.
            if (other == name + ".tmp" || other.rfind(name + kTemporary, 0) == 0)
                ::unlink(entry.path().c_str());
        }
    }

private:
    // Leaves fd open on every return; ReadAll closes it in one place.
    static std::optional<std::string> readOpen(int fd, const std::string& path,
                                               std::string* error) {
        struct stat st {};
        // Asks the descriptor, not the path, so the checks hold for the very file being read even
        // if the name is replaced meanwhile.
        if (::fstat(fd, &st) != 0) {
            if (error) *error = describe("cannot read", path);
            return std::nullopt;
        }
        if (!S_ISREG(st.st_mode)) {
            if (S_ISDIR(st.st_mode)) {
                // No call has failed here, so the reason is set by hand.
                errno = EISDIR;
                if (error) *error = describe("cannot read", path);
            } else if (error) {
                *error = "cannot read \"" + path + "\": not a regular file";
            }
            return std::nullopt;
        }
        const auto tooLarge = [&] {
            if (error)
                *error = "cannot read \"" + path + "\": larger than " +
                         std::to_string(kMaxReadBytes >> 20) + " MiB";
            return std::nullopt;
        };
        // Refuses by the reported size before any memory is reserved; a file of exactly 16 MiB
        // still passes.
        if (static_cast<unsigned long long>(st.st_size) > kMaxReadBytes) return tooLarge();
        std::string text;
        text.reserve(static_cast<size_t>(st.st_size));
        char buffer[1 << 14];
        for (;;) {
            const ssize_t n = ::read(fd, buffer, sizeof buffer);
            if (n == 0) break;
            if (n < 0) {
                if (errno == EINTR) continue;
                if (error) *error = describe("cannot read", path);
                return std::nullopt;
            }
            text.append(buffer, static_cast<size_t>(n));
            // The file may grow while it is read.
            if (text.size() > kMaxReadBytes) return tooLarge();
        }
        return text;
    }
};

// Created on first use, so it is ready even for a caller that runs during static initialisation.
std::unique_ptr<FileSystem>& current() {
    static std::unique_ptr<FileSystem> fs = FileSystem::MakeDisk();
    return fs;
}

}  // namespace

FileSystem& FileSystem::Get() {
    return *current();
}

std::unique_ptr<FileSystem> FileSystem::Install(std::unique_ptr<FileSystem> fs) {
    std::unique_ptr<FileSystem> old = std::move(current());
    // The slot is refilled at once because Get dereferences it unchecked. The caller now owns the
    // old layer.
    current() = fs ? std::move(fs) : MakeDisk();
    return old;
}

std::unique_ptr<FileSystem> FileSystem::MakeDisk() {
    return std::make_unique<DiskFileSystem>();
}

}  // namespace engine
