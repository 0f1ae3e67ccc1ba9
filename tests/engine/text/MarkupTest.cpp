#include "engine/text/Markup.h"

#include <gtest/gtest.h>

#include "TextTestSupport.h"

namespace engine {
namespace {

// One letter per visible character: '.' plain, 'b' bold, 'i' italic, 'x' bold and italic.
std::string styles(const ParsedText& text) {
    std::string out;
    for (const TextElement& e : text.elements) {
        out += e.bold ? (e.italic ? 'x' : 'b') : (e.italic ? 'i' : '.');
    }
    return out;
}

// One letter per visible character: its link index as a digit, '-' outside links.
std::string linkMap(const ParsedText& text) {
    std::string out;
    for (const TextElement& e : text.elements) {
        out += e.link < 0 ? '-' : static_cast<char>('0' + e.link);
    }
    return out;
}

struct StyleCase {
    const char* markup;
    const char* visible;
    const char* styles;
};

void PrintTo(const StyleCase& c, std::ostream* os) {
    *os << c.markup;
}

class MarkupStyles : public ::testing::TestWithParam<StyleCase> {};

TEST_P(MarkupStyles, ShowsTextWithoutTagsAndStylesInForce) {
    ParsedText text = parseMarkup(GetParam().markup);
    EXPECT_EQ(visibleText(text), GetParam().visible);
    EXPECT_EQ(styles(text), GetParam().styles);
}

INSTANTIATE_TEST_SUITE_P(
    Text, MarkupStyles,
    ::testing::Values(
        StyleCase{"plain", "plain", "....."}, StyleCase{"<b>a<i>b</i></b>c", "abc", "bx."},
        StyleCase{"<B>a</b><I>b</I>", "ab", "bi"},
        // a closer ends the innermost tag of its own kind, not the innermost tag
        StyleCase{"<b><i>x</b>y</i>z", "xyz", "xi."}, StyleCase{"<b><b>x</b>y</b>z", "xyz", "bb."},
        // opening tags never closed last to the end
        StyleCase{"a<b>bc", "abc", ".bb"},
        // closers without an open tag of their kind are text
        StyleCase{"a</b>c", "a</b>c", "......"}, StyleCase{"<i>a</b></i>", "a</b>", "iiiii"},
        // unknown tags are text
        StyleCase{"<u>x</u>", "<u>x</u>", "........"},
        // a '<' that starts no tag is text, and parsing goes on right after it
        StyleCase{"a < b", "a < b", "....."}, StyleCase{"<b", "<b", ".."},
        StyleCase{"x<<b>y", "x<y", "..b"}, StyleCase{"<b<i>>z", "<b>z", "..ii"},
        StyleCase{"<>", "<>", ".."}, StyleCase{"< b>", "< b>", "...."},
        // attributes that a style tag does not take make the tag text
        StyleCase{"<b=1>x", "<b=1>x", "......"}, StyleCase{"<b/>x", "<b/>x", "....."},
        StyleCase{"<b >x</b >", "x", "b"}));

TEST(TextMarkup, ColoursFromHexAndNamesAndBadColoursAsText) {
    ParsedText text = parseMarkup(
        "<color=#ff000080>r</color><color=\"#0F0\">g<color=blue>b</color>g</color>n"
        "<color=#12>x</color>");
    EXPECT_EQ(visibleText(text), "rgbgn<color=#12>x</color>");
    ASSERT_GE(text.elements.size(), 5u);
    EXPECT_EQ(text.elements[0].color, (TextColor{255, 0, 0, 128}));
    EXPECT_EQ(text.elements[1].color, (TextColor{0, 255, 0, 255}));
    EXPECT_EQ(text.elements[2].color, (TextColor{0, 0, 255, 255}));
    EXPECT_EQ(text.elements[3].color, (TextColor{0, 255, 0, 255}));
    EXPECT_FALSE(text.elements[4].color.has_value());
}

TEST(TextMarkup, LinkIdentifiersAreKeptExactly) {
    ParsedText text = parseMarkup(
        "<link=\"ID \">a</link><link=OpenGallery>b</link><link='https://x.org/?q=a b'>c</link>"
        "<link=\"a>b\">d</link><link=\"\">e</link><link=https://a.org/>f</link>");
    ASSERT_EQ(text.links.size(), 6u);
    EXPECT_EQ(text.links[0].id, "ID ");
    EXPECT_EQ(text.links[1].id, "OpenGallery");
    EXPECT_EQ(text.links[2].id, "https://x.org/?q=a b");
    EXPECT_EQ(text.links[3].id, "a>b");
    EXPECT_EQ(text.links[4].id, "");
    EXPECT_EQ(text.links[5].id, "https://a.org/");
    EXPECT_EQ(visibleText(text), "abcdef");
}

struct LinkCase {
    const char* markup;
    const char* visible;
    const char* linkMap;
    std::vector<std::pair<int, int>> ranges;  // first character index, length per link
};

void PrintTo(const LinkCase& c, std::ostream* os) {
    *os << c.markup;
}

class MarkupLinks : public ::testing::TestWithParam<LinkCase> {};

TEST_P(MarkupLinks, RangesCountVisibleCharacters) {
    ParsedText text = parseMarkup(GetParam().markup, testing::standardSheets());
    EXPECT_EQ(visibleText(text), GetParam().visible);
    EXPECT_EQ(linkMap(text), GetParam().linkMap);
    ASSERT_EQ(text.links.size(), GetParam().ranges.size());
    for (std::size_t i = 0; i < text.links.size(); ++i) {
        EXPECT_EQ(text.links[i].firstCharacterIndex, GetParam().ranges[i].first) << "link " << i;
        EXPECT_EQ(text.links[i].length, GetParam().ranges[i].second) << "link " << i;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Text, MarkupLinks,
    ::testing::Values(
        LinkCase{"<link=a>ab</link> <link=b>c</link>", "ab c", "00-1", {{0, 2}, {3, 1}}},
        // tags inside a link take no characters; a picture takes one
        LinkCase{"See <link=\"ID\"><b>the</b> <sprite name=\"smile\"> pic</link>!",
                 "See the \uFFFC pic!",
                 "----000000000-",
                 {{4, 9}}},
        // an unclosed link covers the rest of the text
        LinkCase{"ab<link=x>cd", "abcd", "--00", {{2, 2}}},
        // links nest: characters report the inner link, the outer range spans all
        LinkCase{"<link=a>x<link=b>y</link>z</link>", "xyz", "010", {{0, 3}, {1, 1}}},
        LinkCase{"<link=a></link>b", "b", "-", {{0, 0}}},
        // a link tag without an identifier is text, and so is its closer
        LinkCase{"<link>a</link>", "<link>a</link>", "--------------", {}},
        // unknown markup inside a link is text of the link
        LinkCase{"<link=a><u></link>", "<u>", "000", {{0, 3}}}));

TEST(TextMarkup, SpritesFromDefaultSheetAndNamedSheetsInOrderOfFirstUse) {
    ParsedText text = parseMarkup(
        "<sprite=\"icons\" name=\"star\">"
        "<sprite name=\"heart\">"
        "<sprite index=7/>"
        "<sprite index=7 />"
        "<sprite=icons index=0>"
        "<sprite=\"emoji\" name=smile>",
        testing::standardSheets());
    ASSERT_EQ(text.elements.size(), 6u);
    ASSERT_EQ(text.sheets.size(), 2u);
    EXPECT_EQ(text.sheets[0]->name(), "icons");
    EXPECT_EQ(text.sheets[1]->name(), "emoji");
    std::vector<std::pair<int, std::string>> expected{{0, "star"}, {1, "heart"}, {1, "wide"},
                                                      {1, "wide"}, {0, "star"},  {1, "smile"}};
    for (std::size_t i = 0; i < expected.size(); ++i) {
        const TextElement& element = text.elements[i];
        EXPECT_EQ(element.character, SpriteCharacterCode);
        ASSERT_GE(element.sprite, 0);
        const ParsedSprite& sprite = text.sprites[element.sprite];
        EXPECT_EQ(sprite.sheet, expected[i].first) << i;
        EXPECT_EQ(text.sheets[sprite.sheet]->glyphs()[sprite.glyph].name, expected[i].second) << i;
    }
    EXPECT_TRUE(text.unknownSprites.empty());
}

TEST(TextMarkup, SpritesThatCannotBeFoundAreShownAsTheirTag) {
    struct Case {
        const char* markup;
        const char* unknown;  // nullptr: rejected without looking anything up
    };
    const Case cases[] = {
        {"<sprite name=\"nope\">", "(default)/nope"},
        {"<sprite=\"missing\" name=\"smile\">", "missing/smile"},
        {"<sprite index=3>", "(default)/#3"},
        {"<sprite index=x>", "(default)/#x"},
        {"<sprite>", nullptr},
        {"<sprite name=\"smile\" size=2>", nullptr},
        {"</sprite>", nullptr},
    };
    for (const Case& c : cases) {
        ParsedText text = parseMarkup(c.markup, testing::standardSheets());
        EXPECT_EQ(visibleText(text), c.markup);
        EXPECT_TRUE(text.sprites.empty()) << c.markup;
        if (c.unknown) {
            ASSERT_EQ(text.unknownSprites.size(), 1u) << c.markup;
            EXPECT_EQ(text.unknownSprites[0], c.unknown);
        } else {
            EXPECT_TRUE(text.unknownSprites.empty()) << c.markup;
        }
    }
    ParsedText noSheets = parseMarkup("<sprite name=\"smile\">");
    EXPECT_EQ(visibleText(noSheets), "<sprite name=\"smile\">");
}

TEST(TextMarkup, MalformedUtf8BecomesReplacementCharacters) {
    ParsedText text = parseMarkup("a\xC3\xA9\xFF<b>\xE2\x82</b>\xF0\x9F\x98\x80");
    std::u32string characters;
    for (const TextElement& e : text.elements) {
        characters += e.character;
    }
    EXPECT_EQ(characters, U"a\u00E9\uFFFD\uFFFD\uFFFD\U0001F600");
    EXPECT_EQ(styles(text), "...bb.");
}

TEST(TextMarkup, OverlongTagIsText) {
    std::string id(MaxTagBytes, 'x');
    ParsedText text = parseMarkup("<link=" + id + ">a</link>");
    EXPECT_TRUE(text.links.empty());
    EXPECT_EQ(text.elements.size(), 6 + id.size() + 1 + 1 + 7);
    ParsedText fits = parseMarkup("<link=" + id.substr(0, MaxTagBytes - 8) + ">a</link>");
    EXPECT_EQ(fits.links.size(), 1u);
}

}  // namespace
}  // namespace engine
