/*
 * Opens a path, checks what was opened and reads it whole, all through one descriptor, so the type
 * and size checks apply to the very file that is read, even if the path is replaced meanwhile. A
 * failed step returns at once with its reason, except that an absent path gives the default
 * result, Missing. The fault hook is asked before the open and before each read; a nonzero answer
 * is used as the errno and the system call is skipped.
 */
#include "engine/store/RegularFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include <fmt/core.h>

#include "engine/store/FileDescriptor.h"

namespace engine {

namespace {

FileReadResult refused(std::string error) {
    return {FileReadResult::Outcome::Refused, {}, std::move(error)};
}

const char* kindOf(mode_t mode) {
    if (S_ISDIR(mode)) {
        return "a directory";
    }
    if (S_ISFIFO(mode)) {
        return "a FIFO";
    }
    if (S_ISCHR(mode) || S_ISBLK(mode)) {
        return "a device";
    }
    if (S_ISSOCK(mode)) {
        return "a socket";
    }
    return "not a regular file";
}

int injected(const FileFaultHook& faults, FileStep step) {
    return faults ? faults(step) : 0;
}

}  // namespace

FileReadResult readRegularFile(const std::filesystem::path& path, std::size_t maxBytes,
                               LinkPolicy links, const FileFaultHook& faults) {
    // O_NONBLOCK: opening a FIFO must not wait for a writer before fstat can refuse it.
    int flags = O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY;
    if (links == LinkPolicy::Refuse) {
        flags |= O_NOFOLLOW;
    }
    int error = injected(faults, FileStep::Open);
    FileDescriptor in(error == 0 ? ::open(path.c_str(), flags) : -1);
    if (in.get() < 0) {
        error = error != 0 ? error : errno;
        if (error == ENOENT || error == ENOTDIR) {
            return {};
        }
        if (error == ELOOP && links == LinkPolicy::Refuse) {
            return refused("it is a symbolic link, which is not followed");
        }
        return refused(fmt::format("cannot open it: {}", std::strerror(error)));
    }
    struct stat info {};
    if (::fstat(in.get(), &info) != 0) {
        return refused(fmt::format("cannot read it: {}", std::strerror(errno)));
    }
    if (!S_ISREG(info.st_mode)) {
        return refused(fmt::format("it is {}, not a regular file", kindOf(info.st_mode)));
    }
    // The limit is inclusive: a file of exactly `maxBytes` passes.
    if (static_cast<std::uintmax_t>(info.st_size) > maxBytes) {
        return refused(fmt::format("it holds {} bytes, more than the {} a file may hold",
                                   info.st_size, maxBytes));
    }
    std::string text;
    text.resize(static_cast<std::size_t>(info.st_size));
    std::size_t length = 0;
    // One byte past the size seen, so a file that grows meanwhile is still bounded.
    while (true) {
        // Growing a full buffer first means read() is never asked for zero bytes, whose result of
        // 0 would look like the end of the file; this also covers a reported size of 0. With a
        // limit of 10000 and a 5000-byte file, the buffer goes from 5000 to 9096, the next read
        // gives 0 and the loop ends.
        if (length == text.size()) {
            if (text.size() > maxBytes) {
                return refused(fmt::format("it grew past {} bytes while being read", maxBytes));
            }
            text.resize(std::min(maxBytes + 1, text.size() + 4096));
        }
        error = injected(faults, FileStep::Read);
        const ssize_t n =
            error == 0 ? ::read(in.get(), text.data() + length, text.size() - length) : -1;
        if (n < 0) {
            error = error != 0 ? error : errno;
            // `length` has not moved, so the retry asks for the same bytes, consulting the hook
            // again.
            if (error == EINTR) {
                continue;
            }
            return refused(fmt::format("cannot read it: {}", std::strerror(error)));
        }
        if (n == 0) {
            break;
        }
        length += static_cast<std::size_t>(n);
    }
    // Cuts off the unused tail of the buffer, or the shortfall if the file shrank.
    text.resize(length);
    return {FileReadResult::Outcome::Read, std::move(text), {}};
}

}  // namespace engine
