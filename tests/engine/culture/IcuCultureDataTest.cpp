/*
 * Checks the translation of ICU date patterns into the engine's own pattern language, and the
 * search for the separators that this translation takes as arguments.
 */
#include "engine/culture/IcuCultureData.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

TEST(IcuPatternConversion, ProducesOurPatternLanguage) {
    struct Case {
        const char* icu;
        const char* ours;
    };
    // Short years widen to four digits, and quoted text becomes letters escaped one by one. Fields
    // without a counterpart, such as the era and the zone, vanish with the space before them, but
    // the dot before dropped milliseconds stays.
    for (const Case& c : {
             Case{"M/d/yy", "M/d/yyyy"},
             Case{"dd.MM.y", "dd.MM.yyyy"},
             Case{"d.M.yy.", "d.M.yyyy."},
             Case{"h:mm:ss\u202Fa", "h:mm:ss tt"},
             Case{"H.mm.ss", "H.mm.ss"},
             Case{"HH 'h' mm 'min' ss 's'", "HH \\h mm \\m\\i\\n ss \\s"},
             Case{"EEEE d MMMM y G", "dddd d MMMM yyyy"},
             Case{"h:mm:ss a zzzz", "h:mm:ss tt"},
             Case{"HH:mm:ss.SSS", "HH:mm:ss."},
             Case{"k:mm 'o''clock'", "H:mm \\o\\'\\c\\l\\o\\c\\k"},
         }) {
        EXPECT_EQ(icu_culture::convertPattern(c.icu, ":", "/"), c.ours) << c.icu;
    }
}

TEST(IcuPatternConversion, SeparatorsThatDifferFromTheCulturesAreQuoted) {
    // An unescaped colon would print as the culture's separator, here a dot, so a colon meant
    // literally needs the backslash.
    EXPECT_EQ(icu_culture::convertPattern("HH:mm", ".", "/"), "HH\\:mm");
    EXPECT_EQ(icu_culture::convertPattern("d/M", ":", "-"), "d\\/M");
}

TEST(IcuPatternConversion, SeparatorIsTheTextAfterTheFirstMatchingField) {
    EXPECT_EQ(icu_culture::separatorAfter("h:mm:ss a", "Hh", ":"), ":");
    EXPECT_EQ(icu_culture::separatorAfter("a h.mm.ss", "Hh", ":"), ".");
    // Quoted text after the field is no separator, so the fallback in the last argument is
    // returned, as it is when nothing follows the field.
    EXPECT_EQ(icu_culture::separatorAfter("HH 'h' mm", "Hh", ":"), ":");
    EXPECT_EQ(icu_culture::separatorAfter("y. M. d.", "yMd", "/"), ". ");
    EXPECT_EQ(icu_culture::separatorAfter("HH", "Hh", ":"), ":");
}

}  // namespace
}  // namespace engine
