/*
 * Holds preferences in an in-memory map and carries them to and from one file. Construction runs
 * load(), which decodes the file into the map or tries to move an unusable one aside; the getters
 * and setters then work on the map alone. flush() encodes the whole map and hands the text to the
 * atomic writer. load() and flush() share damagedFileInPlace_: it is set when a bad file could not
 * be moved, and flush() must get that file moved before it may write.
 */
#include "engine/store/KeyValueStore.h"

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <optional>
#include <system_error>

#include <fmt/core.h>

namespace engine {

namespace {

// Gives null both for an absent key and for a value held as another type, so the typed getters
// fall back to the caller's default in either case. The pointer leads into the map and must not be
// kept across a change.
template <typename T>
const T* find(const StoreEntries& entries, std::string_view key) {
    const auto it = entries.find(key);
    return it == entries.end() ? nullptr : std::get_if<T>(&it->second);
}

// Searches by string_view first, so overwriting an existing key builds no std::string for it.
// Assigning to the variant replaces the held type together with the value.
template <typename T>
void store(StoreEntries& entries, std::string_view key, T value) {
    const auto it = entries.find(key);
    if (it == entries.end()) {
        entries.emplace(std::string(key), StoreValue(std::move(value)));
    } else {
        it->second = std::move(value);
    }
}

// The file's bytes, or empty with `error` set.
std::optional<std::string> readFile(const std::filesystem::path& path, std::string& error) {
    std::FILE* in = std::fopen(path.c_str(), "rb");
    if (in == nullptr) {
        error = fmt::format("cannot open it: {}", std::strerror(errno));
        return std::nullopt;
    }
    std::string text;
    std::error_code ec;
    const auto size = std::filesystem::file_size(path, ec);
    text.resize(ec ? 0 : static_cast<std::size_t>(size));
    std::size_t length = std::fread(text.data(), 1, text.size(), in);
    // The file may have grown since its size was taken; read whatever follows too.
    char chunk[4096];
    // Continues only while the buffer came back full. With a reported size of 10 and 15 bytes
    // present, the first read gives 10, the loop appends 5, and the next read gives 0 and ends it.
    // An unknown size starts at 0, and the loop reads everything.
    while (length == text.size()) {
        const std::size_t n = std::fread(chunk, 1, sizeof chunk, in);
        if (n == 0) {
            break;
        }
        text.append(chunk, n);
        length += n;
    }
    // A short count can mean end of file or a failure; ferror tells them apart and must be asked
    // before fclose.
    const bool failed = std::ferror(in) != 0;
    std::fclose(in);
    if (failed) {
        error = "cannot read it";
        return std::nullopt;
    }
    text.resize(length);
    return text;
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

KeyValueStore::KeyValueStore(std::filesystem::path file, Log& log)
    : file_(std::move(file)), log_(log) {
    load();
}

bool KeyValueStore::hasKey(std::string_view key) const {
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
    // Erases by iterator because std::map::erase takes a string_view key only from C++23 on.
    if (it != entries_.end()) {
        entries_.erase(it);
    }
}

void KeyValueStore::deleteAll() {
    entries_.clear();
}

bool KeyValueStore::flush() {
    // The write below replaces whatever is at file_, so a damaged file still there has to be moved
    // first. If that fails again the flag stays set and the next flush retries.
    if (damagedFileInPlace_) {
        std::filesystem::path keptAs;
        std::string error;
        if (!setAside(keptAs, error)) {
            log_.error(fmt::format("Preference file not written: the damaged file in its place "
                                   "cannot be moved aside ({})",
                                   error),
                       file_.string());
            return false;
        }
        // Cleared before the write: should the write fail, a later flush must not try to move a
        // file that has already gone.
        damagedFileInPlace_ = false;
        log_.info(fmt::format("Damaged preference file kept as {}", keptAs.string()),
                  file_.string());
    }
    const AtomicWriteResult result =
        writeFileAtomically(file_, store_file::encode(entries_), beforeRename_);
    if (!result.ok) {
        log_.error(fmt::format("Preference file not written: {}", result.error), file_.string());
        return false;
    }
    return true;
}

std::filesystem::path KeyValueStore::setAsideNameFor(const std::filesystem::path& file) {
    const std::string base = file.filename().string() + ".damaged-" + utcStamp();
    std::filesystem::path candidate = file.parent_path() / base;
    std::error_code ec;
    // symlink_status does not follow links, so even a dangling link counts as a taken name.
    for (int n = 2; std::filesystem::exists(std::filesystem::symlink_status(candidate, ec)); ++n) {
        candidate = file.parent_path() / (base + "-" + std::to_string(n));
    }
    return candidate;
}

bool KeyValueStore::setAside(std::filesystem::path& keptAs, std::string& error) {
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
    std::error_code ec;
    // Looks at the path itself, so a link to a missing target is no first run: it goes on to
    // readFile, fails there and is set aside.
    const auto status = std::filesystem::symlink_status(file_, ec);
    if (status.type() == std::filesystem::file_type::not_found) {
        return;  // first run: an empty store
    }
    std::string problem;
    if (auto text = readFile(file_, problem)) {
        store_file::Decoded decoded = store_file::decode(*text);
        if (decoded.entries) {
            entries_ = std::move(*decoded.entries);
            return;
        }
        problem = std::move(decoded.error);
    }
    std::filesystem::path keptAs;
    std::string error;
    if (setAside(keptAs, error)) {
        log_.error(fmt::format("Preference file is damaged ({}); kept as {}; starting with an "
                               "empty store",
                               problem, keptAs.string()),
                   file_.string());
    } else {
        damagedFileInPlace_ = true;
        log_.error(fmt::format("Preference file is damaged ({}) and cannot be moved aside ({}); "
                               "starting with an empty store; it stays in place until a flush "
                               "can move it",
                               problem, error),
                   file_.string());
    }
}

}  // namespace engine
