/*
 * Checks how marked-up text is measured and cut for typing it out: tags take no part in the count,
 * and a cut must not split a tag or a UTF-8 character.
 */
#include "engine/dialogue/TypewriterText.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

// length is the visible length of markup, and revealed is the expected text once shown characters
// are visible.
struct RevealCase {
    const char* name;
    std::string markup;
    int length;
    int shown;
    std::string revealed;
};

class TypewriterText : public ::testing::TestWithParam<RevealCase> {};

TEST_P(TypewriterText, CountsVisibleCharactersAndRevealsWithTheirTags) {
    const RevealCase& c = GetParam();
    EXPECT_EQ(visibleLength(c.markup), c.length);
    EXPECT_EQ(revealedText(c.markup, c.shown), c.revealed);
    // Revealing the full length must give back the markup unchanged, including closing tags.
    EXPECT_EQ(revealedText(c.markup, c.length), c.markup);
}

// Opening tags appear ahead of the character they precede, so 0 characters already gives "<b>". A
// sprite counts as one character, while "<" without a tag counts as text. The last case asks for 3
// characters of an empty text and gets an empty one.
INSTANTIATE_TEST_SUITE_P(
    Dialogue, TypewriterText,
    ::testing::Values(
        RevealCase{"Plain", "Hi there", 8, 3, "Hi "},
        RevealCase{"NothingYet", "<b>Bold</b> text", 9, 0, "<b>"},
        RevealCase{"InsideATag", "<b>Bold</b> text", 9, 2, "<b>Bo"},
        RevealCase{"ClosingTagComesWithItsLastCharacter", "<b>Bold</b> text", 9, 4, "<b>Bold</b>"},
        RevealCase{"Utf8", "Ćao 😀!", 6, 5, "Ćao 😀"},
        RevealCase{"PictureCountsOne", R"(a <sprite name="x"> b)", 5, 3, R"(a <sprite name="x">)"},
        RevealCase{"LinkTags", R"(<link="ID">see</link>)", 3, 1, R"(<link="ID">s)"},
        RevealCase{"LoneAngle", "a < b", 5, 3, "a <"},
        RevealCase{"EmptyAngles", "x<>y", 4, 2, "x<"}, RevealCase{"Empty", "", 0, 3, ""}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace engine
