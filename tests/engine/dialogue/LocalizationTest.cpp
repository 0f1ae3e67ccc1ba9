/*
 * Checks which text a Localization returns for the current language: the entry's or table field's
 * own text in that language, or the default when it has none. The language starts as "en", and
 * setLanguage changes what later lookups return.
 */
#include "engine/dialogue/Localization.h"

#include <gtest/gtest.h>

#include "engine/core/Log.h"

namespace engine {
namespace {

TEST(Localization, TextsFallBackToTheirDefault) {
    StoryDatabase story;
    story.languages = {"en", "sr"};
    story.textTables = {{"Settings", {{"sr", {"Serbian", {{"sr", "Srpski"}}}}}}};
    DialogueEntry entry;
    entry.text = {"Hi", {{"sr", "Zdravo"}}};
    Log log;
    Localization localization(story, log);

    EXPECT_EQ(localization.language(), "en");
    EXPECT_EQ(localization.text(entry), "Hi");
    EXPECT_EQ(localization.tableText("Settings", "sr"), "Serbian");

    localization.setLanguage("sr");
    EXPECT_EQ(localization.text(entry), "Zdravo");
    EXPECT_EQ(localization.tableText("Settings", "sr"), "Srpski");
    // A lookup gives nullopt when the table lacks the field or there is no such table, and neither
    // case logs a warning.
    EXPECT_EQ(localization.tableText("Settings", "de"), std::nullopt);
    EXPECT_EQ(localization.tableText("Menu", "sr"), std::nullopt);
    EXPECT_EQ(log.count(LogLevel::Warning), 0u);

    // An unlisted language still becomes current. The entry has no "de" text, so its default "Hi"
    // comes back.
    localization.setLanguage("de");
    EXPECT_EQ(localization.language(), "de");
    EXPECT_EQ(localization.text(entry), "Hi");
    EXPECT_TRUE(log.contains(LogLevel::Warning, "Language 'de' is not one of the story's"));
}

}  // namespace
}  // namespace engine
