#pragma once

// Private to engine/dialogue; no public header includes it. The story file is read into a
// nlohmann-json tree, whose parse errors carry the place the loader reports. The store and
// the save slots, chat histories included, write and read through the store's own JSON
// reader and writer (engine/store/Json.h) instead.

#include <nlohmann/json.hpp>
