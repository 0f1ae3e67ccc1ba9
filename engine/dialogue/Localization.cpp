/*
 * Holds the current language code, which starts as the first one the database lists and can then
 * become any code, with a warning for an unlisted one.
 */
#include "engine/dialogue/Localization.h"

#include <algorithm>

#include <fmt/format.h>

#include "engine/core/Log.h"

namespace engine {

Localization::Localization(const StoryDatabase& database, Log& log)
    : database_(database), log_(log) {
    // front() needs a non-empty list; without languages the code stays empty.
    if (!database_.languages.empty()) {
        language_ = database_.languages.front();
    }
}

void Localization::setLanguage(std::string_view code) {
    const auto& known = database_.languages;
    if (std::find(known.begin(), known.end(), code) == known.end()) {
        log_.warning(fmt::format("Language '{}' is not one of the story's; texts show their "
                                 "default form",
                                 code),
                     "Localization");
    }
    language_ = code;
}

}  // namespace engine
