#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "engine/culture/Culture.h"

// The bridge between ICU's locale data and CultureData. Private to the culture module.

namespace engine::icu_culture {

/// The data of the culture with BCP 47 tag `tag`, read from ICU; null when the tag is
/// malformed or ICU has no data for its language (it would fall back to its root data).
std::shared_ptr<const CultureData> load(std::string_view tag);

/// Converts an ICU date or time pattern (UTF-8) into our pattern language. Years become
/// "yyyy" (the culture's short date is shown with the full year), day periods become "tt",
/// fields we do not have (era, zone, fractions) are dropped, literals that would read as
/// fields are quoted, and a narrow no-break space becomes a plain space. A literal ':' or
/// '/' stays a separator field when it equals `timeSeparator` / `dateSeparator`.
std::string convertPattern(std::string_view icuPattern, std::string_view timeSeparator,
                           std::string_view dateSeparator);

/// The literal text that follows the first field whose letter is in `fieldLetters`, when
/// another field comes after it and it has no letters ("." for the hour of "H.mm.ss");
/// `fallback` otherwise.
std::string separatorAfter(std::string_view icuPattern, std::string_view fieldLetters,
                           std::string_view fallback);

}  // namespace engine::icu_culture
