#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "engine/core/Log.h"
#include "engine/store/AtomicFile.h"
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
/// - The file is loaded once, at construction. A missing file is an empty store. A file that
///   cannot be read or is damaged is moved aside (see setAsideNameFor) and kept, one error
///   naming the file is logged, and the store starts empty; the next flush writes a fresh
///   file.
/// - A flush replaces the file atomically (AtomicFile.h): a crash during it leaves the
///   previous file whole.
///
/// Not thread-safe; the engine uses it from the main thread. `log` must outlive the store.
class KeyValueStore {
public:
    /// The store's file name inside the data directory.
    static constexpr const char* DefaultFileName = "preferences.json";

    KeyValueStore(std::filesystem::path file, Log& log);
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
    /// false; the values stay in memory and a later flush may succeed.
    bool flush();

    const std::filesystem::path& file() const { return file_; }
    /// Every value by key, for tools and tests; valid until the next change.
    const StoreEntries& entries() const { return entries_; }

    /// Test hook: called in each flush between writing the temporary file and the rename;
    /// returning false stops the flush there as if the process had been killed.
    void setBeforeRenameHook(BeforeRenameHook hook) { beforeRename_ = std::move(hook); }

    /// The name a damaged `file` is kept under: "<name>.damaged-YYYYMMDD-HHMMSS" (UTC), with
    /// "-2", "-3", ... appended when a file of that name already exists, so an older kept file
    /// is never replaced.
    static std::filesystem::path setAsideNameFor(const std::filesystem::path& file);

private:
    void load();
    /// Moves the damaged file out of the way; false (and `error` set) when that fails.
    bool setAside(std::filesystem::path& keptAs, std::string& error);

    std::filesystem::path file_;
    Log& log_;
    StoreEntries entries_;
    BeforeRenameHook beforeRename_;
    /// A damaged file that could not be moved aside at load: a flush must not replace it
    /// before it has been moved.
    bool damagedFileInPlace_ = false;
};

}  // namespace engine
