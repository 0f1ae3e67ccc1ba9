/*
 * Keeps typed preferences in memory and moves them between there and one file. Construction loads
 * the file and settles how later flushes behave: a file that could not be read blocks them for
 * good, a damaged one that could not be moved must first be moved aside. Getters and setters go
 * through find and store and touch nothing but the map. flush encodes the whole map each time, so
 * the file is replaced and never patched.
 */
#include "engine/store/KeyValueStore.h"

#include <chrono>
#include <ctime>
#include <system_error>
#include <vector>

#include <fmt/core.h>

#include "engine/store/RegularFile.h"

namespace engine {

namespace {

// Null means either no such key or a value of another type; the getters treat both alike and give
// the default.
template <typename T>
const T* find(const StoreEntries& entries, std::string_view key) {
    const auto it = entries.find(key);
    return it == entries.end() ? nullptr : std::get_if<T>(&it->second);
}

// `T` picks the variant's alternative, so assigning over an old value can change its type:
// setFloat on a key that held an int makes getInt give its default from then on.
template <typename T>
void store(StoreEntries& entries, std::string_view key, T value) {
    const auto it = entries.find(key);
    if (it == entries.end()) {
        entries.emplace(std::string(key), StoreValue(std::move(value)));
    } else {
        it->second = std::move(value);
    }
}

// The faults of a damaged file for its log line: the first few, and how many more there are.
std::string listed(const std::vector<std::string>& faults) {
    constexpr std::size_t Shown = 10;
    std::string out;
    for (std::size_t i = 0; i < faults.size() && i < Shown; ++i) {
        out += (i == 0 ? "" : "; ") + faults[i];
    }
    // With 12 faults, ten are spelled out and the text ends in "; and 2 more".
    if (faults.size() > Shown) {
        out += fmt::format("; and {} more", faults.size() - Shown);
    }
    return out;
}

std::string utcStamp() {
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm utc{};
    gmtime_r(&now, &utc);
    char buffer[32];
    std::strftime(buffer, sizeof buffer, "%Y%m%d-%H%M%S", &utc);
    return buffer;
}

}  // namespace

KeyValueStore::KeyValueStore(std::filesystem::path file, Log& log, FileFaultHook faults)
    : file_(std::move(file)), log_(log) {
    // Must come before load, which passes these faults to its read.
    hooks_.faults = std::move(faults);
    load();
}

bool KeyValueStore::hasKey(std::string_view key) const {
    // True whatever the type, so a key found here can still read as the default through a getter
    // of another type.
    return entries_.contains(key);
}

int KeyValueStore::getInt(std::string_view key, int defaultValue) const {
    const int* value = find<int>(entries_, key);
    return value ? *value : defaultValue;
}

float KeyValueStore::getFloat(std::string_view key, float defaultValue) const {
    const float* value = find<float>(entries_, key);
    return value ? *value : defaultValue;
}

std::string KeyValueStore::getString(std::string_view key, std::string_view defaultValue) const {
    const std::string* value = find<std::string>(entries_, key);
    return value ? *value : std::string(defaultValue);
}

void KeyValueStore::setInt(std::string_view key, int value) {
    store(entries_, key, value);
}

void KeyValueStore::setFloat(std::string_view key, float value) {
    store(entries_, key, value);
}

void KeyValueStore::setString(std::string_view key, std::string_view value) {
    store(entries_, key, std::string(value));
}

void KeyValueStore::deleteKey(std::string_view key) {
    const auto it = entries_.find(key);
    if (it != entries_.end()) {
        entries_.erase(it);
    }
}

void KeyValueStore::deleteAll() {
    entries_.clear();
}

bool KeyValueStore::failFlush(std::string error) {
    // The stored text names the file itself, while the log gets the path as a separate argument.
    flushError_ = fmt::format("{}: {}", file_.string(), error);
    log_.error(fmt::format("Preference file not written: {}", error), file_.string());
    return false;
}

bool KeyValueStore::flush() {
    if (!unreadable_.empty()) {
        return failFlush(
            fmt::format("it could not be read at start ({}) and is kept as it is", unreadable_));
    }
    if (damagedFileInPlace_) {
        std::filesystem::path keptAs;
        std::string error;
        if (!setAside(keptAs, error)) {
            return failFlush(
                fmt::format("the damaged file in its place cannot be moved aside ({})", error));
        }
        // Cleared before the write, since the damaged file is gone from its place by now. If the
        // write then fails, the next flush must not try to move it again: the rename would find
        // nothing and block every later flush.
        damagedFileInPlace_ = false;
        log_.info(fmt::format("Damaged preference file kept as {}", keptAs.string()),
                  file_.string());
    }
    const AtomicWriteResult result =
        writeFileAtomically(file_, store_file::encode(entries_), hooks_);
    if (!result.ok) {
        return failFlush(result.error);
    }
    flushError_.clear();
    return true;
}

std::filesystem::path KeyValueStore::setAsideNameFor(const std::filesystem::path& file) {
    const std::string base = file.filename().string() + ".damaged-" + utcStamp();
    std::filesystem::path candidate = file.parent_path() / base;
    std::error_code ec;
    // symlink_status looks at the link itself, so a dangling link also counts as a taken name. The
    // stamp has a resolution of one second; a second file within it gets "-2".
    for (int n = 2; std::filesystem::exists(std::filesystem::symlink_status(candidate, ec)); ++n) {
        candidate = file.parent_path() / (base + "-" + std::to_string(n));
    }
    return candidate;
}

bool KeyValueStore::setAside(std::filesystem::path& keptAs, std::string& error) {
    // The new name is in the same directory, so the rename stays on one file system and needs no
    // copying.
    keptAs = setAsideNameFor(file_);
    std::error_code ec;
    std::filesystem::rename(file_, keptAs, ec);
    if (ec) {
        error = ec.message();
        return false;
    }
    return true;
}

void KeyValueStore::load() {
    FileReadResult read = readRegularFile(file_, MaxFileBytes, LinkPolicy::Refuse, hooks_.faults);
    if (read.outcome == FileReadResult::Outcome::Refused) {
        // unreadable_ is also the flag that blocks flush, so it works only with a reason that is
        // not empty.
        unreadable_ = std::move(read.error);
        log_.error(fmt::format("Preference file cannot be read ({}); it is not damaged and is "
                               "kept where it is; this run starts with an empty store and will "
                               "not write over it",
                               unreadable_),
                   file_.string());
        // Leaves before the cleanup below, so temporary files beside an unreadable file stay too.
        return;
    }
    // Runs before the check for a missing file, so leftovers go even when no flush ever got as far
    // as its rename.
    removeLeftoverTemporaryFiles(file_);
    if (read.outcome == FileReadResult::Outcome::Missing) {
        return;  // first run: an empty store
    }
    store_file::Decoded decoded = store_file::decode(read.text);
    // Taken over before the damage check, so a damaged file still gives the entries that read; the
    // message below counts them.
    entries_ = std::move(decoded.entries);
    if (!decoded.damaged()) {
        return;
    }
    const std::string problem = listed(decoded.faults);
    const std::string loaded =
        entries_.empty()
            ? std::string("starting with an empty store")
            : fmt::format("the {} entries that still read are loaded", entries_.size());
    std::filesystem::path keptAs;
    std::string error;
    if (setAside(keptAs, error)) {
        log_.error(fmt::format("Preference file is damaged ({}); kept as {}; {}", problem,
                               keptAs.string(), loaded),
                   file_.string());
    } else {
        // The loaded entries stay usable; flush sees this flag and tries the move again before it
        // writes.
        damagedFileInPlace_ = true;
        log_.error(fmt::format("Preference file is damaged ({}) and cannot be moved aside ({}); "
                               "{}; it stays in place until a flush can move it",
                               problem, error, loaded),
                   file_.string());
    }
}

}  // namespace engine
