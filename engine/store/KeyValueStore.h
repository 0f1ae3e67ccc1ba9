#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>

#include "engine/core/Log.h"
#include "engine/store/AtomicFile.h"
#include "engine/store/FileFaults.h"
#include "engine/store/StoreFile.h"

namespace engine {

/// The persistent key-value preference store: typed int, float and text values by key.
///
/// - Reads and writes work on memory; only flush() writes the file (format: StoreFile.h).
///   Nothing is written on destruction: the owner flushes (the player does on quit and
///   when the application is paused).
/// - Each key holds one value of one type. Setting a key replaces its value and its type;
///   reading it as another type gives the caller's default. Floats read back bit for bit
///   (a NaN as a NaN).
/// - The file is loaded once, at construction. A missing file is an empty store.
/// - A file that is there but cannot be read (no permission, a read error, not a regular file,
///   larger than MaxFileBytes, a symbolic link) is not damaged: one error naming the file and
///   the reason is logged, the file stays where it is, the store starts empty, and no flush
///   of this store writes over it (each refuses with an error); the game plays on in memory.
/// - A damaged file (StoreFile.h: an entry or a line that does not read) is moved aside (see
///   setAsideNameFor) and kept as it was; every entry that still reads is loaded, and one
///   error names the file, where it is kept and each entry or line that was lost. The next
///   flush writes a fresh file of what was loaded.
/// - A flush replaces the file atomically (AtomicFile.h): a crash during it leaves the
///   previous file whole; a failed one leaves no temporary file. Temporary files that killed
///   runs left behind are removed at load.
///
/// Not thread-safe; the engine uses it from the main thread. `log` must outlive the store.
class KeyValueStore {
public:
    /// The store's file name inside the data directory.
    static constexpr const char* DefaultFileName = "preferences.json";

    /// The largest file the store reads: far above a megabyte of save data, far below what
    /// would take the machine's memory.
    static constexpr std::size_t MaxFileBytes = 64u << 20;

    /// `faults` (for tests) makes the file access at load and at each flush fail on demand.
    KeyValueStore(std::filesystem::path file, Log& log, FileFaultHook faults = {});
    KeyValueStore(const KeyValueStore&) = delete;
    KeyValueStore& operator=(const KeyValueStore&) = delete;

    bool hasKey(std::string_view key) const;
    int getInt(std::string_view key, int defaultValue = 0) const;
    float getFloat(std::string_view key, float defaultValue = 0.0f) const;
    std::string getString(std::string_view key, std::string_view defaultValue = {}) const;

    void setInt(std::string_view key, int value);
    void setFloat(std::string_view key, float value);
    /// Texts are UTF-8; invalid bytes are kept in memory but written to the file as U+FFFD.
    void setString(std::string_view key, std::string_view value);

    /// Removes one key; nothing happens when it is absent.
    void deleteKey(std::string_view key);
    /// Removes every key.
    void deleteAll();

    /// Writes every value to the file. On failure logs an error naming the file and returns
    /// false; the values stay in memory and a later flush may succeed (never when the file
    /// could not be read at load).
    bool flush();
    /// Why the last flush failed, naming the file; empty when it succeeded or none was made.
    const std::string& flushError() const { return flushError_; }

    const std::filesystem::path& file() const { return file_; }
    /// Every value by key, for tools and tests; valid until the next change.
    const StoreEntries& entries() const { return entries_; }

    /// Test hook: called in each flush between writing the temporary file and the rename;
    /// returning false stops the flush there as if the process had been killed.
    void setBeforeRenameHook(BeforeRenameHook hook) { hooks_.beforeRename = std::move(hook); }
    /// Test hook: makes the system calls of later flushes fail on demand (FileFaults.h).
    void setFileFaultHook(FileFaultHook faults) { hooks_.faults = std::move(faults); }

    /// The name a damaged `file` is kept under: "<name>.damaged-YYYYMMDD-HHMMSS" (UTC), with
    /// "-2", "-3", ... appended when a file of that name already exists, so an older kept file
    /// is never replaced.
    static std::filesystem::path setAsideNameFor(const std::filesystem::path& file);

private:
    void load();
    /// Moves the damaged file out of the way; false (and `error` set) when that fails.
    bool setAside(std::filesystem::path& keptAs, std::string& error);
    bool failFlush(std::string error);

    std::filesystem::path file_;
    Log& log_;
    StoreEntries entries_;
    AtomicWriteHooks hooks_;
    /// A damaged file that could not be moved aside at load: a flush must not replace it
    /// before it has been moved.
    bool damagedFileInPlace_ = false;
    /// Why the file could not be read at load; while set, no flush writes over it.
    std::string unreadable_;
    std::string flushError_;
};

}  // namespace engine
