/*
 * Picks the content root at run time, with a compile-time path as the fallback.
 */
#include "engine/core/ContentDirectory.h"

#include <cstdlib>

namespace engine {

std::filesystem::path contentDirectory() {
    const char* source = std::getenv("PHONESTORY_SOURCE_DIR");
    return std::filesystem::path(source != nullptr ? source : PHONESTORY_SOURCE_ROOT) / "content";
}

}  // namespace engine
