/*
 * Finds the desktop's locale for times and asks ICU whether it uses a 24-hour clock. The name
 * stays in POSIX form between the two functions and is rewritten for ICU only at the lookup.
 */
#include "engine/android/DesktopLocale.h"

#include <unicode/dtptngen.h>
#include <unicode/locid.h>

#include <memory>

namespace engine::android {

namespace {

/// "sr_RS.UTF-8@latin" → "sr_Latn_RS": ICU takes POSIX names without the code set, and the
/// script modifiers that glibc uses become ICU scripts; other modifiers ("@euro") are dropped.
std::string icuLocaleId(std::string_view posix) {
    std::string_view modifier;
    // The modifier is cut off first because it stands last; the code set then reaches to the end
    // of what is left.
    if (auto at = posix.find('@'); at != std::string_view::npos) {
        modifier = posix.substr(at + 1);
        posix = posix.substr(0, at);
    }
    if (auto dot = posix.find('.'); dot != std::string_view::npos) {
        posix = posix.substr(0, dot);
    }
    std::string id(posix);
    std::string_view script;
    if (modifier == "latin") {
        script = "Latn";
    } else if (modifier == "cyrillic") {
        script = "Cyrl";
    }
    if (!script.empty()) {
        // The script belongs between language and region; without a region, "sr@latin" gives
        // "sr_Latn".
        const auto underscore = id.find('_');
        const std::string language = id.substr(0, underscore);
        const std::string rest = underscore == std::string::npos ? "" : id.substr(underscore);
        id = language + "_" + std::string(script) + rest;
    }
    return id;
}

}  // namespace

std::string timeLocaleFromEnvironment(const EnvironmentLookup& lookup) {
    for (const char* name : {"LC_ALL", "LC_TIME", "LANG"}) {
        const char* value = lookup(name);
        // A variable set to an empty string counts as unset, so the search goes on to the next
        // name.
        if (value != nullptr && *value != '\0') {
            return value;
        }
    }
    return "C";
}

bool uses24HourClock(std::string_view posixLocale) {
    // Cuts at whichever of '.' and '@' comes first, so "C.UTF-8" is treated as "C" and never
    // reaches ICU.
    const std::string_view base = posixLocale.substr(0, posixLocale.find_first_of(".@"));
    if (base.empty() || base == "C" || base == "POSIX") {
        return true;
    }
    UErrorCode status = U_ZERO_ERROR;
    const icu::Locale locale(icuLocaleId(posixLocale).c_str());
    std::unique_ptr<icu::DateTimePatternGenerator> generator(
        icu::DateTimePatternGenerator::createInstance(locale, status));
    // When ICU cannot answer, the result is the 24-hour clock, the same as for "C".
    if (U_FAILURE(status) || !generator) {
        return true;
    }
    const UDateFormatHourCycle cycle = generator->getDefaultHourCycle(status);
    if (U_FAILURE(status)) {
        return true;
    }
    return cycle == UDAT_HOUR_CYCLE_23 || cycle == UDAT_HOUR_CYCLE_24;
}

}  // namespace engine::android
