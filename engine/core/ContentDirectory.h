#pragma once

#include <filesystem>

namespace engine {

/// The folder of the files the game carries (fonts, pictures, music, story and scene files):
/// `content` in the source tree the program was built from, or under PHONESTORY_SOURCE_DIR
/// when that is set (tests and broken-content checks point it elsewhere). Read anew at each
/// call, so a changed variable counts at once.
std::filesystem::path contentDirectory();

}  // namespace engine
