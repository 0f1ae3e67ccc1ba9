/*
 * Picks the folder for the game's files from two environment variables, with the user database as
 * the last resort. defaultDataDirectory gathers the candidates and dataDirectoryFrom ranks them;
 * both judge them with isAbsolute, which also turns down null and empty text. Nothing here creates
 * or checks the folder.
 */
#include "engine/store/DataDirectory.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace engine {

namespace {

bool isAbsolute(const char* value) {
    return value != nullptr && value[0] == '/';
}

std::string homeFromUserDatabase() {
    // sysconf gives -1 when the system names no limit; the buffer is then 16384 bytes. pw_dir
    // points into it, so the returned string must be a copy.
    long size = ::sysconf(_SC_GETPW_R_SIZE_MAX);
    std::vector<char> buffer(static_cast<std::size_t>(size > 0 ? size : 16384));
    passwd entry{};
    passwd* found = nullptr;
    if (::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 &&
        found != nullptr && found->pw_dir != nullptr) {
        return found->pw_dir;
    }
    return {};
}

}  // namespace

std::optional<std::filesystem::path> dataDirectoryFrom(const char* xdgDataHome, const char* home,
                                                       const char* userDatabaseHome) {
    // The XDG rule: a relative XDG_DATA_HOME is invalid and ignored. A relative home is
    // ignored too.
    if (isAbsolute(xdgDataHome)) {
        return std::filesystem::path(xdgDataHome) / "phonestory";
    }
    for (const char* base : {home, userDatabaseHome}) {
        if (isAbsolute(base)) {
            return std::filesystem::path(base) / ".local" / "share" / "phonestory";
        }
    }
    return std::nullopt;
}

std::optional<std::filesystem::path> defaultDataDirectory() {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    const char* home = std::getenv("HOME");
    if (isAbsolute(xdg) || isAbsolute(home)) {
        return dataDirectoryFrom(xdg, home, nullptr);
    }
    // The temporary string lives until the call returns, and by then the path holds its own copy.
    return dataDirectoryFrom(xdg, home, homeFromUserDatabase().c_str());
}

}  // namespace engine
