/*
 * Replaces a file through a temporary one and cleans up after writes that were cut short. The
 * write runs in a fixed order: create, write, sync, close, rename, sync the directory. Before each
 * step the fault hook may supply an errno value, which then takes the same error path as a real
 * failure. A TemporaryFile guard deletes the unfinished file on early returns, until keep()
 * releases it. The writer and the cleanup share the name prefix and suffix length, which is how
 * leftovers are recognised.
 */
#include "engine/store/AtomicFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <random>
#include <system_error>

#include "engine/store/FileDescriptor.h"

namespace engine {

namespace {

// Used both to build names and to recognise leftovers; files written with another length would no
// longer be found.
constexpr int SuffixLength = 6;

std::string describe(std::string_view what, const std::filesystem::path& path, int error) {
    return std::string(what) + " " + path.string() + ": " + std::strerror(error);
}

// errno of a failed step: the injected one, else the system's.
int failure(int injected) {
    // Must be called before another system call can change errno.
    return injected != 0 ? injected : errno;
}

// 0 means no fault, which is also the answer without a hook.
int ask(const FileFaultHook& faults, FileStep step) {
    return faults ? faults(step) : 0;
}

bool writeAll(int fd, std::string_view data, int injected) {
    if (injected != 0) {
        // As a full disk does: part of the bytes is written, then the write fails.
        (void)!::write(fd, data.data(), data.size() / 2);
        // Callers read errno after a false result, so the injected error is put there too.
        errno = injected;
        return false;
    }
    while (!data.empty()) {
        // A write may take fewer bytes than asked: if 4 of 10 are taken, the next round sends the
        // remaining 6. EINTR repeats the same bytes. Empty data writes nothing and succeeds.
        const ssize_t n = ::write(fd, data.data(), data.size());
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        data.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

std::filesystem::path randomName(const std::filesystem::path& prefix) {
    static constexpr char Letters[] =
        "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    std::random_device device;
    // The bounds are inclusive and sizeof counts the closing zero: 62 letters and digits give 63 -
    // 2 = 61, the last valid index.
    std::uniform_int_distribution<std::size_t> pick(0, sizeof Letters - 2);
    std::string suffix;
    for (int i = 0; i < SuffixLength; ++i) {
        suffix += Letters[pick(device)];
    }
    std::filesystem::path name = prefix;
    // Appends to the file name itself; the / operator would make a directory level of it.
    name += suffix;
    return name;
}

// The temporary file, removed when the write does not get as far as its rename.
class TemporaryFile {
public:
    explicit TemporaryFile(std::filesystem::path path) : path_(std::move(path)) {}
    // A copy would unlink the same path a second time.
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;
    ~TemporaryFile() {
        // An empty path means that keep() was called.
        if (!path_.empty()) {
            ::unlink(path_.c_str());
        }
    }
    const std::filesystem::path& path() const { return path_; }
    /// It has been renamed, or must stay as a killed process would leave it.
    void keep() { path_.clear(); }

private:
    std::filesystem::path path_;
};

}  // namespace

std::filesystem::path temporaryFilePrefix(const std::filesystem::path& file) {
    std::filesystem::path prefix = file;
    prefix += ".tmp-";
    return prefix;
}

int removeLeftoverTemporaryFiles(const std::filesystem::path& file) {
    std::filesystem::path directory = file.parent_path();
    if (directory.empty()) {
        directory = ".";
    }
    const std::string prefix = temporaryFilePrefix(file).filename().string();
    const std::string oldName = file.filename().string() + ".tmp";
    int removed = 0;
    std::error_code ec;
    // A directory that cannot be opened gives an empty walk, and so a result of 0.
    for (const auto& entry : std::filesystem::directory_iterator(directory, ec)) {
        const std::string name = entry.path().filename().string();
        // For "a.json" the prefix "a.json.tmp-" has 11 characters, so a match has 17, such as
        // "a.json.tmp-Ab12Cd". The exact length keeps longer names that share the prefix.
        const bool ours = name == oldName || (name.size() == prefix.size() + SuffixLength &&
                                              name.compare(0, prefix.size(), prefix) == 0);
        std::error_code typeError;
        // Looks at the entry itself, so a link counts as a link whatever it points to.
        const auto type = entry.symlink_status(typeError).type();
        if (ours && !typeError &&
            (type == std::filesystem::file_type::regular ||
             type == std::filesystem::file_type::symlink) &&
            ::unlink(entry.path().c_str()) == 0) {
            ++removed;
        }
    }
    return removed;
}

AtomicWriteResult writeFileAtomically(const std::filesystem::path& file, std::string_view contents,
                                      const AtomicWriteHooks& hooks) {
    std::filesystem::path directory = file.parent_path();
    if (directory.empty()) {
        directory = ".";
    }
    std::error_code ec;
    std::filesystem::create_directories(directory, ec);
    if (ec) {
        return {false, "cannot create directory " + directory.string() + ": " + ec.message()};
    }

    const std::filesystem::path prefix = temporaryFilePrefix(file);
    std::filesystem::path tmpPath;
    int fd = -1;
    // Asked once, before the loop; an injected error leaves fd at -1 after one name is made, which
    // the message then shows.
    int injected = ask(hooks.faults, FileStep::Create);
    // O_EXCL with O_NOFOLLOW: a file or link already at the name is never opened; another
    // name is tried instead.
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        tmpPath = randomName(prefix);
        if (injected != 0) {
            break;
        }
        fd = ::open(tmpPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
        // Only a taken name is worth another try; other errors would come back with a new name.
        if (fd < 0 && errno != EEXIST) {
            break;
        }
    }
    if (fd < 0) {
        return {false, describe("cannot create", tmpPath, failure(injected))};
    }
    // Declared once the file is really ours, so a failed create never unlinks someone else's file.
    TemporaryFile tmp(tmpPath);
    {
        FileDescriptor out(fd);
        if (!writeAll(out.get(), contents, ask(hooks.faults, FileStep::Write))) {
            return {false, describe("cannot write", tmp.path(), errno)};
        }
        injected = ask(hooks.faults, FileStep::Sync);
        // Without this sync the rename could reach the disk before the contents, and a power loss
        // could leave the new name on incomplete data.
        if (injected != 0 || ::fsync(out.get()) != 0) {
            return {false, describe("cannot sync", tmp.path(), failure(injected))};
        }
        injected = ask(hooks.faults, FileStep::Close);
        // close() comes first in the condition so that the descriptor is closed even when a fault
        // is injected.
        if (!out.close() || injected != 0) {
            return {false, describe("cannot close", tmp.path(), failure(injected))};
        }
    }
    if (hooks.beforeRename && !hooks.beforeRename()) {
        tmp.keep();
        return {false, "write of " + file.string() + " stopped before the rename"};
    }
    injected = ask(hooks.faults, FileStep::Rename);
    // Both names are in one directory, which lets the rename replace the old file in a single
    // step.
    if (injected != 0 || ::rename(tmp.path().c_str(), file.c_str()) != 0) {
        return {false,
                describe("cannot rename " + tmp.path().string() + " to", file, failure(injected))};
    }
    // The temporary name no longer exists, so the guard has nothing left to remove.
    tmp.keep();
    // The rename is durable only once the directory entry is on disk.
    injected = ask(hooks.faults, FileStep::SyncDirectory);
    // An injected fault skips the open and leaves -1, which leads into the same error branch.
    FileDescriptor dir(injected == 0 ? ::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)
                                     : -1);
    // A failure here is reported although the new contents already stand under the final name.
    if (dir.get() < 0 || ::fsync(dir.get()) != 0) {
        return {false, describe("cannot sync directory", directory, failure(injected))};
    }
    return {};
}

}  // namespace engine
