#pragma once

#include <filesystem>

namespace engine {

/// Where the game keeps its files by default: $XDG_DATA_HOME/phonestory when XDG_DATA_HOME is
/// an absolute path, else $HOME/.local/share/phonestory (the home directory comes from the
/// user database when HOME is unset). The directory may not exist yet; writers create it.
std::filesystem::path defaultDataDirectory();

/// The rule of defaultDataDirectory over given values; null or empty means unset.
std::filesystem::path dataDirectoryFrom(const char* xdgDataHome, const char* home);

}  // namespace engine
