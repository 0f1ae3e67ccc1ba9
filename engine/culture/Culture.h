#pragma once

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

/// What a culture contributes to date and time texts. All texts are UTF-8; patterns are in
/// the pattern language of DateTimeFormat.h.
struct CultureData {
    /// BCP 47 name, e.g. "en-US", "sr-Latn-RS"; empty for the invariant culture.
    std::string name;
    /// Full weekday names as they stand alone (a label that shows only the weekday),
    /// Sunday first.
    std::array<std::string, 7> dayNames;
    std::array<std::string, 7> abbreviatedDayNames;
    /// Month names as they stand alone, January first ...
    std::array<std::string, 12> monthNames;
    std::array<std::string, 12> abbreviatedMonthNames;
    /// ... and as they read inside a date with a day number (genitive in some languages).
    std::array<std::string, 12> monthNamesInDate;
    std::array<std::string, 12> abbreviatedMonthNamesInDate;
    std::string amDesignator;
    std::string pmDesignator;
    /// The culture's short date, always with a four-digit year ("M/d/yyyy" in en-US).
    std::string shortDatePattern;
    /// The culture's time with seconds ("h:mm:ss tt" in en-US, "HH:mm:ss" in de-DE).
    std::string longTimePattern;
    /// What ':' in a pattern stands for ("." in fi-FI).
    std::string timeSeparator;
    /// What '/' in a pattern stands for ("." in de-DE).
    std::string dateSeparator;
};

/// A culture: the names, designators and standard patterns that date and time texts of one
/// language and region use. A cheap-to-copy value (copies share the same immutable data).
///
/// Data comes from ICU once, when the culture is made; formatting with it never calls ICU.
/// Dates are always in the Gregorian calendar and digits are always ASCII, whatever the
/// culture's own defaults. No process-wide ICU set-up is needed: this never uses ICU's
/// default locale or time zone.
///
/// There is no current culture here: the engine holds one (see the engine object).
class Culture {
public:
    /// The culture of `name` ("en-US", "en_US", "sr-Latn-RS", "de-DE"); the invariant culture
    /// when ICU does not know the name (use tryGet to tell).
    explicit Culture(std::string_view name);

    /// The culture of `name`, or empty when the name is malformed or ICU has no data for its
    /// language. An empty name gives the invariant culture.
    static std::optional<Culture> tryGet(std::string_view name);

    /// Culture-independent formats: English names, short date "MM/dd/yyyy", long time
    /// "HH:mm:ss", "AM"/"PM", ':' and '/' as separators.
    static Culture invariant();

    /// The culture of the process environment, chosen like POSIX: the first set and
    /// non-empty of LC_ALL, LC_TIME and LANG (see fromPosixLocale).
    static Culture fromEnvironment();

    /// The culture of a POSIX locale name such as "sr_RS.UTF-8@latin" or "de_DE.UTF-8": the
    /// codeset is ignored, the modifiers "latin" and "cyrillic" choose the script, others are
    /// ignored. "C", "POSIX", "C.UTF-8", empty and unknown names give the invariant culture.
    static Culture fromPosixLocale(std::string_view locale);

    /// The BCP 47 tag for a POSIX locale name ("sr_RS.UTF-8@latin" gives "sr-Latn-RS"); empty
    /// for "C", "POSIX" and empty names.
    static std::string posixLocaleToTag(std::string_view locale);

    const std::string& name() const { return data_->name; }
    bool isInvariant() const { return data_->name.empty(); }
    const CultureData& data() const { return *data_; }

    /// Same data, by name: two cultures made from the same name compare equal.
    bool operator==(const Culture& other) const { return name() == other.name(); }

private:
    explicit Culture(std::shared_ptr<const CultureData> data) : data_(std::move(data)) {}

    std::shared_ptr<const CultureData> data_;
};

}  // namespace engine
