/*
 * Writes the whole text to a temporary file, flushes it to disk and only then renames it onto the
 * target. The order matters: a rename ahead of the sync could leave the target name on incomplete
 * data after a crash. A step that fails returns at once with a message, and a temporary file
 * already created stays behind for the next write to truncate.
 */
#include "engine/store/AtomicFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <system_error>

namespace engine {

namespace {

std::string describe(std::string_view what, const std::filesystem::path& path, int error) {
    return std::string(what) + " " + path.string() + ": " + std::strerror(error);
}

// Closes a file descriptor when it goes out of scope.
class FileDescriptor {
public:
    explicit FileDescriptor(int fd) : fd_(fd) {}
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    ~FileDescriptor() {
        if (fd_ >= 0) {
            ::close(fd_);
        }
    }
    int get() const { return fd_; }
    /// Closes now; false (with errno set) when the close reports a failed write.
    bool close() {
        const int fd = fd_;
        // Forgets the descriptor before closing, so the destructor cannot close the same number
        // again after another open has reused it.
        fd_ = -1;
        return ::close(fd) == 0;
    }

private:
    int fd_;
};

bool writeAll(int fd, std::string_view data) {
    while (!data.empty()) {
        const ssize_t n = ::write(fd, data.data(), data.size());
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        // A write may take only part of the data: of 10 bytes, a return of 4 leaves 6 for the next
        // round.
        data.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

}  // namespace

std::filesystem::path temporaryFileFor(const std::filesystem::path& file) {
    std::filesystem::path tmp = file;
    // Appends to the name without a separator, so the file sits beside the target; a rename needs
    // both on one file system.
    tmp += ".tmp";
    return tmp;
}

AtomicWriteResult writeFileAtomically(const std::filesystem::path& file, std::string_view contents,
                                      const BeforeRenameHook& beforeRename) {
    std::filesystem::path directory = file.parent_path();
    if (directory.empty()) {
        directory = ".";
    }
    std::error_code ec;
    std::filesystem::create_directories(directory, ec);
    if (ec) {
        return {false, "cannot create directory " + directory.string() + ": " + ec.message()};
    }

    const std::filesystem::path tmp = temporaryFileFor(file);
    {
        FileDescriptor out(::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644));
        if (out.get() < 0) {
            return {false, describe("cannot create", tmp, errno)};
        }
        if (!writeAll(out.get(), contents)) {
            return {false, describe("cannot write", tmp, errno)};
        }
        if (::fsync(out.get()) != 0) {
            return {false, describe("cannot sync", tmp, errno)};
        }
        // Closed by hand, because the destructor would drop the error.
        if (!out.close()) {
            return {false, describe("cannot close", tmp, errno)};
        }
    }
    if (beforeRename && !beforeRename()) {
        return {false, "write of " + file.string() + " stopped before the rename"};
    }
    if (::rename(tmp.c_str(), file.c_str()) != 0) {
        return {false, describe("cannot rename " + tmp.string() + " to", file, errno)};
    }
    // The rename is durable only once the directory entry is on disk.
    FileDescriptor dir(::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    // By now the new file is in place, so a failure here means doubt about durability, not that
    // the old contents remain.
    if (dir.get() < 0 || ::fsync(dir.get()) != 0) {
        return {false, describe("cannot sync directory", directory, errno)};
    }
    return {};
}

}  // namespace engine
