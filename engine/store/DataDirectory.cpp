/*
 * Picks the data directory from environment values, falling back to the user database for the home
 * directory, and creates nothing on disk.
 */
#include "engine/store/DataDirectory.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace engine {

namespace {

bool isSet(const char* value) {
    return value != nullptr && value[0] != '\0';
}

std::string homeFromUserDatabase() {
    long size = ::sysconf(_SC_GETPW_R_SIZE_MAX);
    // sysconf() returns -1 when it names no limit; 16384 bytes are used then.
    std::vector<char> buffer(static_cast<std::size_t>(size > 0 ? size : 16384));
    passwd entry{};
    passwd* found = nullptr;
    if (::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 &&
        found != nullptr && isSet(found->pw_dir)) {
        // Copied into the returned string, since the entry points into the local buffer.
        return found->pw_dir;
    }
    return {};
}

}  // namespace

std::filesystem::path dataDirectoryFrom(const char* xdgDataHome, const char* home) {
    // The XDG rule: a relative XDG_DATA_HOME is invalid and ignored.
    if (isSet(xdgDataHome) && xdgDataHome[0] == '/') {
        return std::filesystem::path(xdgDataHome) / "phonestory";
    }
    const std::filesystem::path base =
        isSet(home) ? std::filesystem::path(home) : std::filesystem::path(homeFromUserDatabase());
    // A home of /home/user gives /home/user/.local/share/phonestory.
    return base / ".local" / "share" / "phonestory";
}

std::filesystem::path defaultDataDirectory() {
    return dataDirectoryFrom(std::getenv("XDG_DATA_HOME"), std::getenv("HOME"));
}

}  // namespace engine
