#pragma once

// Private to engine/dialogue; no public header includes it. The story file, and the chat
// histories that story variables hold as text, are read into nlohmann-json trees (the parse
// errors carry the byte place the loader reports). The store and the save slots write and
// read through the store's own JSON reader and writer (engine/store/Json.h) instead.

#include <nlohmann/json.hpp>
