#pragma once

#include <filesystem>
#include <optional>

namespace engine {

/// Where the game keeps its files by default: $XDG_DATA_HOME/phonestory when XDG_DATA_HOME is
/// an absolute path, else $HOME/.local/share/phonestory when HOME is an absolute path, else
/// the same under the home directory of the user database. Nothing when none of them gives
/// an absolute directory: a relative one would move with the working directory, so the
/// caller must be told where (the player's `--data-dir`). The directory may not exist yet;
/// writers create it.
std::optional<std::filesystem::path> defaultDataDirectory();

/// The rule of defaultDataDirectory over given values; null or empty means unset.
std::optional<std::filesystem::path> dataDirectoryFrom(const char* xdgDataHome, const char* home,
                                                       const char* userDatabaseHome);

}  // namespace engine
