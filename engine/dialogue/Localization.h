#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "engine/dialogue/StoryDatabase.h"

namespace engine {

class Log;

/// The runtime's current language and the texts in it.
///
/// A text in a language that has no translation of it shows its default text. The language
/// starts as the database's first language (empty when it lists none, which shows default
/// texts). The database and the log must outlive this object. Main thread only.
class Localization {
public:
    Localization(const StoryDatabase& database, Log& log);

    const std::string& language() const { return language_; }
    /// Any code is taken; one that the database does not list logs a warning (its texts
    /// then show their default texts).
    void setLanguage(std::string_view code);

    /// The text in the current language. Valid while the database lives.
    const std::string& text(const LocalizedText& text) const { return text.in(language_); }
    const std::string& text(const DialogueEntry& entry) const { return text(entry.text); }

    /// The text of `field` in text table `table` in the current language; nullopt when the
    /// table or the field does not exist.
    std::optional<std::string> tableText(std::string_view table, std::string_view field) const {
        return database_.tableText(table, field, language_);
    }

private:
    const StoryDatabase& database_;
    Log& log_;
    std::string language_;
};

}  // namespace engine
