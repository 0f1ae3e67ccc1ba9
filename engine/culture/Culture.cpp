/*
 * Turns culture names, POSIX locale strings and environment variables into Culture values. Lookups
 * by name meet in tryGet, which normalises the name, lets the ICU loader build the data and
 * reports failure as an empty result. The other entry points replace that failure with the
 * invariant culture, so they do not tell the caller that a name was unknown. Environment values
 * pass through fromPosixLocale and posixLocaleToTag first, because tryGet itself does not strip
 * codesets or modifiers.
 */
#include "engine/culture/Culture.h"

#include <cstdlib>

#include "engine/culture/IcuCultureData.h"

namespace engine {

namespace {

// The in-date month names repeat the stand-alone ones because English months do not change beside
// a day number.
std::shared_ptr<const CultureData> makeInvariantData() {
    const std::array<std::string, 12> months = {"January",   "February", "March",    "April",
                                                "May",       "June",     "July",     "August",
                                                "September", "October",  "November", "December"};
    const std::array<std::string, 12> shortMonths = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                     "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    return std::make_shared<const CultureData>(CultureData{
        .name = {},
        .dayNames = {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"},
        .abbreviatedDayNames = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"},
        .monthNames = months,
        .abbreviatedMonthNames = shortMonths,
        .monthNamesInDate = months,
        .abbreviatedMonthNamesInDate = shortMonths,
        .amDesignator = std::string("AM"),
        .pmDesignator = std::string("PM"),
        .shortDatePattern = "MM/dd/yyyy",
        .longTimePattern = "HH:mm:ss",
        .timeSeparator = std::string(":"),
        .dateSeparator = std::string("/"),
    });
}

const char* nonEmptyEnvironment(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr && value[0] != '\0' ? value : nullptr;
}

}  // namespace

Culture::Culture(std::string_view name) : Culture(tryGet(name).value_or(invariant())) {}

std::optional<Culture> Culture::tryGet(std::string_view name) {
    if (name.empty()) {
        return invariant();
    }
    // With underscores turned into hyphens, "en_US" and "en-US" ask the loader for the same tag.
    std::string tag(name);
    for (char& c : tag) {
        if (c == '_') {
            c = '-';
        }
    }
    auto data = icu_culture::load(tag);
    if (!data) {
        return std::nullopt;
    }
    return Culture(std::move(data));
}

// The static is built on the first call, and the language guarantees that concurrent first calls
// build it only once.
Culture Culture::invariant() {
    // Immutable once made; shared by every invariant Culture value.
    static const std::shared_ptr<const CultureData> data = makeInvariantData();
    return Culture(data);
}

Culture Culture::fromEnvironment() {
    // The array order is the precedence. The first non-empty variable ends the search even if its
    // locale is unknown: LC_ALL naming an unknown locale gives the invariant culture, and LANG is
    // not tried.
    for (const char* variable : {"LC_ALL", "LC_TIME", "LANG"}) {
        if (const char* value = nonEmptyEnvironment(variable)) {
            return fromPosixLocale(value);
        }
    }
    return invariant();
}

Culture Culture::fromPosixLocale(std::string_view locale) {
    return tryGet(posixLocaleToTag(locale)).value_or(invariant());
}

std::string Culture::posixLocaleToTag(std::string_view locale) {
    // language[_territory][.codeset][@modifier]
    std::string_view modifier;
    // The modifier must come off before the codeset, since the cut at the dot drops everything
    // after it. "sr_RS.UTF-8@latin" becomes "sr_RS.UTF-8" plus "latin", then "sr_RS".
    if (const auto at = locale.find('@'); at != std::string_view::npos) {
        modifier = locale.substr(at + 1);
        locale = locale.substr(0, at);
    }
    if (const auto dot = locale.find('.'); dot != std::string_view::npos) {
        locale = locale.substr(0, dot);
    }
    // Tested after both cuts so that "C.UTF-8" is recognised as "C" too.
    if (locale.empty() || locale == "C" || locale == "POSIX") {
        return {};
    }
    std::string_view language = locale;
    std::string_view territory;
    if (const auto underscore = locale.find('_'); underscore != std::string_view::npos) {
        language = locale.substr(0, underscore);
        territory = locale.substr(underscore + 1);
    }
    std::string_view script;
    if (modifier == "latin") {
        script = "Latn";
    } else if (modifier == "cyrillic") {
        script = "Cyrl";
    }
    std::string tag(language);
    // A language tag puts the script before the territory. An empty part adds no hyphen, so
    // "de_DE" gives "de-DE".
    for (const std::string_view part : {script, territory}) {
        if (!part.empty()) {
            tag.push_back('-');
            tag.append(part.data(), part.size());
        }
    }
    return tag;
}

}  // namespace engine
