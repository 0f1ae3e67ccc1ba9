/*
 * Runs tables of UTF-8 strings through the text helpers: whole-word search, trimming and substring
 * search. Each row pins one boundary, case or white-space rule, so a changed rule shows up as the
 * failing row printed with its text.
 */
#include "Scripts/TextMatching.h"

#include <gtest/gtest.h>

namespace {

// Positions count UTF-16 units, not bytes: the emoji before " Mia" takes two units and the blank
// one, hence 3. A match needs a word boundary at both ends, so "Dr." is found in "Dr.Who" but not
// before a blank, where two non-word characters meet. Combining marks, connectors such as U+203F
// and non-ASCII digits continue a word; a Roman numeral sign, a circled letter or a soft hyphen
// ends it.
TEST(TextMatching, WholeWordsIgnoringCaseLastMatchInUtf16Units) {
    struct Case {
        const char* text;
        const char* word;
        int expected;
    };
    const Case cases[] = {
        {"Anna, Bob wants to talk", "Bob", 6},
        {"Bob told Anna about Bob", "Bob", 20},
        {"Anna wrote", "Ann", -1},
        {"ANNA wrote", "anna", 0},
        {"Anna's photo", "Anna", 0},
        {"Anna_2 and Anna2", "Anna", -1},
        {"Ask Dr. Who", "Dr.", -1},
        {"Dr.Who called", "Dr.", 0},
        {"Anna Lee wrote", "Anna Lee", 0},
        {"<b>Anna</b> wrote", "Anna", 3},
        {"<b>Anna</b>", "b", 9},
        {"Čeka te Željko", "željko", 8},
        {"😀 Mia", "Mia", 3},
        {"Mia (2)", "(2)", -1},
        {"x+y", "x+y", 0},
        {"Die STRASSE hier", "straße", 4},
        {"Die Straße hier", "STRASSE", 4},
        {"KELVIN \u212A", "k", 7},
        {"anything", "", -1},
        {"Anna\u216B", "Anna", 0},
        {"Anna\u00AD", "Anna", 0},
        {"Anna\u24B6", "Anna", 0},
        {"\u24B6Anna\u200D", "Anna", 1},
        {"\u216Banna\u216B", "ANNA", 1},
        {"Anna\u0301", "Anna", -1},
        {"Anna\u203F", "Anna", -1},
        {"Anna\u0663", "Anna", -1},
        {"\u02B0Anna", "Anna", -1},
        {"\U0001D400Anna", "Anna", -1},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(TextMatching::lastWholeWordPosition(c.text, c.word), c.expected)
            << c.text << " / " << c.word;
    }
}

TEST(TextMatching, WhiteSpaceIsUnicodeWhiteSpace) {
    struct Case {
        const char* text;
        const char* trimmed;
        const char* start;
        const char* end;
    };
    // Zero-width space and U+FEFF are not white space and stay. So do stray bytes: a lone \xA0 is
    // invalid UTF-8, not a no-break space. Those literals are split because a hex escape would
    // otherwise swallow the "A" of "Anna".
    const Case cases[] = {
        {" \t\nAnna\r\v\f ", "Anna", "Anna\r\v\f ", " \t\nAnna"},
        {"\u00A0Anna\u00A0", "Anna", "Anna\u00A0", "\u00A0Anna"},
        {"\u3000\u2003Anna Lee\u2003\u3000", "Anna Lee", "Anna Lee\u2003\u3000",
         "\u3000\u2003Anna Lee"},
        {"\u0085\u2028\u202F\u205FAnna\u2029\u1680", "Anna", "Anna\u2029\u1680",
         "\u0085\u2028\u202F\u205FAnna"},
        {"\u200BAnna\uFEFF", "\u200BAnna\uFEFF", "\u200BAnna\uFEFF", "\u200BAnna\uFEFF"},
        {"\xA0"
         "Anna\xC2",
         "\xA0"
         "Anna\xC2",
         "\xA0"
         "Anna\xC2",
         "\xA0"
         "Anna\xC2"},
        {"\u00A0\u3000 ", "", "", ""},
        {"", "", "", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(TextMatching::trimmed(c.text), c.trimmed) << c.text;
        EXPECT_EQ(TextMatching::trimmedStart(c.text), c.start) << c.text;
        EXPECT_EQ(TextMatching::trimmedEnd(c.text), c.end) << c.text;
        // Blank means that nothing is left after trimming, which includes the empty string.
        EXPECT_EQ(TextMatching::isBlank(c.text), std::string_view(c.trimmed).empty()) << c.text;
    }
}

TEST(TextMatching, ContainsIsAnOrdinalSubstringIgnoringCase) {
    EXPECT_TRUE(TextMatching::containsIgnoreCase("A moment please", "MOM"));
    EXPECT_TRUE(TextMatching::containsIgnoreCase("ZuRoze: Anna", "zuroze"));
    EXPECT_TRUE(TextMatching::containsIgnoreCase("ŠTA", "šta"));
    // An empty needle is contained in a text, whereas the whole-word search gives -1 for an empty
    // word.
    EXPECT_TRUE(TextMatching::containsIgnoreCase("text", ""));
    EXPECT_FALSE(TextMatching::containsIgnoreCase("gal", "gallery"));
}

}  // namespace
