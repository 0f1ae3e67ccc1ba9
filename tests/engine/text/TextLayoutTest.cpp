/*
 * Checks how parsed markup becomes positioned lines, characters and pictures. Most expectations
 * are computed from fonts opened directly through SDL_ttf: direct opens the file, advance and
 * measure give the widths, and lay runs the parser and the layout under test. The resulting
 * records are then compared for wrapping, line breaks, alignment, styles, fractional sizes and
 * pictures. The last tests cover a library without font files and settings such as NaN.
 */
#include "engine/text/TextLayout.h"

#include <SDL2/SDL_ttf.h>
#include <gtest/gtest.h>

#include "TextTestSupport.h"
#include "engine/text/Utf8.h"

namespace engine {
namespace {

class TextLayoutTest : public ::testing::Test {
protected:
    TextLayoutTest() : fonts(log, testing::standardFonts()) {}

    // The body runs before the members are destroyed, so these fonts are closed while the library
    // still exists.
    ~TextLayoutTest() override {
        for (TTF_Font* font : opened) {
            TTF_CloseFont(font);
        }
    }

    /// The font file opened straight through SDL_ttf, independent of the library's caches.
    TTF_Font* direct(FontStyle style, int size) {
        TTF_Font* font = TTF_OpenFont(fonts.fileOf(style).c_str(), size);
        // EXPECT and not ASSERT, because ASSERT returns without a value and so cannot be used in a
        // function that returns one.
        EXPECT_NE(font, nullptr);
        opened.push_back(font);
        return font;
    }

    int advance(TTF_Font* font, char32_t c) {
        int value = 0;
        TTF_GlyphMetrics32(font, c, nullptr, nullptr, nullptr, nullptr, &value);
        return value;
    }

    /// Pen advance of a run of one face: advances plus kerning between neighbours.
    float measure(TTF_Font* font, std::u32string_view text) {
        float width = 0.0f;
        for (std::size_t i = 0; i < text.size(); ++i) {
            width += static_cast<float>(advance(font, text[i]));
            // A pair is counted when its second character is reached, so n characters give n - 1
            // pairs. "AVA" is three advances plus the kerning of AV and of VA.
            if (i > 0) {
                width +=
                    static_cast<float>(TTF_GetFontKerningSizeGlyphs32(font, text[i - 1], text[i]));
            }
        }
        return width;
    }

    TextLayout lay(std::string_view markup, TextLayoutSettings settings) {
        return layoutText(parseMarkup(markup, testing::standardSheets()), settings, fonts);
    }

    static std::vector<std::string> lineTexts(const TextLayout& layout) {
        std::vector<std::string> out;
        for (const LineRecord& line : layout.lines) {
            std::string text;
            // Blanks and line breaks stay in the line they end, so joining the results gives back
            // the whole visible text.
            for (int k = 0; k < line.characterCount; ++k) {
                appendUtf8(text, layout.characters[line.firstCharacterIndex + k].character);
            }
            out.push_back(text);
        }
        return out;
    }

    Log log;
    FontLibrary fonts;
    std::vector<TTF_Font*> opened;
};

using Lines = std::vector<std::string>;

TEST_F(TextLayoutTest, PensAdvanceByGlyphAdvancesAndKerning) {
    TTF_Font* font = direct(FontStyle::Regular, 32);
    TextLayout layout = lay("AVAy", {.fontSize = 32});
    ASSERT_EQ(layout.characters.size(), 4u);
    const std::u32string text = U"AVAy";
    for (std::size_t i = 0; i < text.size(); ++i) {
        // The prefix up to and including character i already holds the kerning before it; taking
        // off its own advance leaves the pen position. For i = 1 that is the advance of A plus the
        // kerning of AV.
        float penBefore = measure(font, text.substr(0, i + 1)) - advance(font, text[i]);
        EXPECT_FLOAT_EQ(layout.characters[i].box.x, penBefore) << i;
    }
    // Makes sure the pair really kerns, otherwise the comparison above would say nothing about
    // kerning.
    EXPECT_LT(layout.characters[1].box.x, static_cast<float>(advance(font, 'A')));  // kerned closer
    EXPECT_FLOAT_EQ(layout.lines[0].width, measure(font, U"AVAy"));
    EXPECT_FLOAT_EQ(layout.lines[0].height, TTF_FontLineSkip(font));
    // The first line's top is 0, so its baseline lies exactly one ascent down.
    EXPECT_FLOAT_EQ(layout.lines[0].baseline, TTF_FontAscent(font));
    EXPECT_FLOAT_EQ(layout.characters[3].origin.y, TTF_FontAscent(font));
    // cells tile the line
    for (std::size_t i = 1; i < 4; ++i) {
        // Each cell ends where the next one starts, with kerning included, which leaves no gaps or
        // overlaps for hit testing.
        EXPECT_FLOAT_EQ(layout.characters[i - 1].box.right(), layout.characters[i].box.x);
    }
}

TEST_F(TextLayoutTest, WrapsAtTheLastBlankThatFits) {
    TTF_Font* font = direct(FontStyle::Regular, 20);
    float oneTwo = measure(font, U"one two");
    struct Case {
        float width;
        Lines lines;
    };
    // A line that fits exactly is kept, and its trailing blank does not count. Half a pixel less
    // pushes "two" to the next line, and a width of 0 turns wrapping off.
    const Case cases[] = {
        {oneTwo, {"one two ", "three"}},
        {oneTwo - 0.5f, {"one ", "two ", "three"}},
        {0.0f, {"one two three"}},
    };
    for (const Case& c : cases) {
        TextLayout layout = lay("one two three", {.fontSize = 20, .width = c.width});
        EXPECT_EQ(lineTexts(layout), c.lines) << c.width;
    }
    TextLayout unwrapped = lay("one two three", {.fontSize = 20, .width = 5, .wordWrap = false});
    EXPECT_EQ(unwrapped.lines.size(), 1u);
}

TEST_F(TextLayoutTest, BlanksAtAWrapHangPastTheWidth) {
    TTF_Font* font = direct(FontStyle::Regular, 20);
    float width = measure(font, U"one");
    TextLayout layout = lay("one     two", {.fontSize = 20, .width = width});
    EXPECT_EQ(lineTexts(layout), (Lines{"one     ", "two"}));
    // The line's width leaves out the five hanging blanks, although they remain among its
    // characters.
    EXPECT_FLOAT_EQ(layout.lines[0].width, width);
    // Three letters and five blanks come first, so index 8 is the "t" of "two", at the start of
    // the second line.
    EXPECT_FLOAT_EQ(layout.characters[8].box.x, 0.0f);
}

TEST_F(TextLayoutTest, WordsWiderThanTheWidthBreakBetweenCharacters) {
    TTF_Font* font = direct(FontStyle::Regular, 20);
    // The width fits "bcde" exactly. The long word first moves to a line of its own and is split
    // there; it does not fill up the rest of the line after "a ".
    float width = measure(font, U"bcde");
    TextLayout layout = lay("a bcdefghijklmnop", {.fontSize = 20, .width = width});
    Lines lines = lineTexts(layout);
    ASSERT_GE(lines.size(), 4u);
    EXPECT_EQ(lines[0], "a ");
    EXPECT_EQ(lines[1], "bcde");
    std::string joined;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        joined += lines[i];
        // The small tolerance absorbs float rounding in the summed widths.
        EXPECT_LE(layout.lines[i].width, width + 1e-3f) << lines[i];
        EXPECT_GT(layout.lines[i].characterCount, 0);
    }
    // No character is lost or doubled at the breaks.
    EXPECT_EQ(joined, "a bcdefghijklmnop");

    // at least one character per line, however narrow
    TextLayout narrow = lay("WW", {.fontSize = 20, .width = 1});
    EXPECT_EQ(lineTexts(narrow), (Lines{"W", "W"}));
}

TEST_F(TextLayoutTest, LineBreaksEndLinesAndStackThemWithSpacing) {
    TTF_Font* font = direct(FontStyle::Regular, 16);
    float lineHeight = static_cast<float>(TTF_FontLineSkip(font));
    TextLayout layout = lay("a\n\nb\n", {.fontSize = 16, .lineSpacing = 10});
    // Three line breaks make four lines, because a break at the very end opens an empty one.
    EXPECT_EQ(lineTexts(layout), (Lines{"a\n", "\n", "b\n", ""}));
    for (std::size_t i = 0; i < layout.lines.size(); ++i) {
        EXPECT_FLOAT_EQ(layout.lines[i].top, static_cast<float>(i) * (lineHeight + 10)) << i;
    }
    // Spacing counts between lines but not after the last: four line heights and three gaps.
    EXPECT_FLOAT_EQ(layout.height, 3 * (lineHeight + 10) + lineHeight);
    // The characters are a, break, break, b, break, so index 2 is the break that makes up the
    // empty second line.
    EXPECT_EQ(layout.characters[2].line, 1);
    EXPECT_FLOAT_EQ(layout.characters[1].box.width, 0.0f);

    TextLayout empty = lay("", {.fontSize = 16});
    // Empty text still gets one line, so its height is a full line and not zero.
    ASSERT_EQ(empty.lines.size(), 1u);
    EXPECT_FLOAT_EQ(empty.height, lineHeight);
}

TEST_F(TextLayoutTest, AlignsLinesWithoutTrailingBlanks) {
    TTF_Font* font = direct(FontStyle::Regular, 20);
    float ab = measure(font, U"ab");
    float wide = measure(font, U"abcd");
    struct Case {
        TextAlignment alignment;
        float width;
        float left0;  // left of "ab  "
        float left1;  // left of "abcd"
    };
    const Case cases[] = {
        {TextAlignment::Left, 300, 0, 0},
        {TextAlignment::Center, 300, (300 - ab) / 2, (300 - wide) / 2},
        {TextAlignment::Right, 300, 300 - ab, 300 - wide},
        {TextAlignment::Right, 0, wide - ab, 0},  // no wrapping: against the widest line
    };
    for (const Case& c : cases) {
        TextLayout layout =
            lay("ab  \nabcd", {.fontSize = 20, .width = c.width, .alignment = c.alignment});
        ASSERT_EQ(layout.lines.size(), 2u);
        EXPECT_FLOAT_EQ(layout.lines[0].left, c.left0);
        EXPECT_FLOAT_EQ(layout.lines[1].left, c.left1);
        EXPECT_FLOAT_EQ(layout.characters[0].box.x, c.left0);
        // "ab  " and its line break take indices 0 to 4, so 5 is the first character of "abcd".
        EXPECT_FLOAT_EQ(layout.characters[5].origin.x, c.left1);
        EXPECT_FLOAT_EQ(layout.width, c.width > 0 ? c.width : wide);
    }
}

TEST_F(TextLayoutTest, StylesUseTheirOwnFacesAndColours) {
    TextLayout layout = lay("<b>m</b><i>m</i><b><i>m</i></b>m<color=#102030>m</color>",
                            {.fontSize = 30, .color = {1, 2, 3, 4}});
    // The fifth character is Regular as well, since a colour tag does not change the face.
    const FontStyle expected[] = {FontStyle::Bold, FontStyle::Italic, FontStyle::BoldItalic,
                                  FontStyle::Regular, FontStyle::Regular};
    ASSERT_EQ(layout.characters.size(), 5u);
    for (std::size_t i = 0; i < 5; ++i) {
        EXPECT_FLOAT_EQ(layout.characters[i].box.width,
                        static_cast<float>(advance(direct(expected[i], 30), 'm')))
            << i;
    }
    // Untagged text takes the colour from the settings, alpha included; the six-digit tag replaces
    // all four channels and sets alpha to 255.
    EXPECT_EQ(layout.characters[3].color, (TextColor{1, 2, 3, 4}));
    EXPECT_EQ(layout.characters[4].color, (TextColor{0x10, 0x20, 0x30, 255}));
    EXPECT_TRUE(layout.characters[2].bold && layout.characters[2].italic);
}

TEST_F(TextLayoutTest, FractionalSizesScaleTheNearestWholeSize) {
    TTF_Font* font = direct(FontStyle::Regular, 20);
    TextLayout layout = lay("H", {.fontSize = 20.4f});
    // The face is opened at 20 and its metrics are multiplied by 20.4 / 20 = 1.02, so an advance
    // of 15 becomes 15.3.
    EXPECT_EQ(layout.pixelSize, 20);
    EXPECT_FLOAT_EQ(layout.characters[0].box.width, advance(font, 'H') * 20.4f / 20.0f);
    EXPECT_FLOAT_EQ(layout.lines[0].height, TTF_FontLineSkip(font) * 20.4f / 20.0f);
}

TEST_F(TextLayoutTest, PicturesAreGlyphsOfTheFontSizeWithTheirSheetRectangles) {
    TextLayout layout =
        lay("a<sprite name=\"smile\"><sprite name=\"wide\"><sprite=\"icons\" name=\"star\">",
            {.fontSize = 30});
    ASSERT_EQ(layout.characters.size(), 4u);
    const CharacterRecord& smile = layout.characters[1];
    EXPECT_TRUE(smile.isSprite());
    EXPECT_EQ(smile.character, SpriteCharacterCode);
    // Index 0 stands for the font and sheets count from 1 in order of first use, so a sheet is
    // found at index - 1 in layout.sheets.
    EXPECT_EQ(smile.materialReferenceIndex, 1);
    EXPECT_FLOAT_EQ(smile.box.width, 30.0f);
    EXPECT_FLOAT_EQ(smile.quad.width, 30.0f);
    EXPECT_FLOAT_EQ(smile.quad.height, 30.0f);
    const LineRecord& line = layout.lines[0];
    FontFace& face = fonts.face(FontStyle::Regular, 30);
    // y grows downwards and descent() is positive, so the band runs from baseline - ascent to
    // baseline + descent. With 28 and 7 its middle is 10.5 above the baseline.
    float bandMiddle = line.baseline + (face.descent() - face.ascent()) / 2;
    EXPECT_FLOAT_EQ(smile.quad.y + smile.quad.height / 2, bandMiddle);
    // The height is the font size, 30, and 64 / 16 = 4 times that is 120.
    EXPECT_FLOAT_EQ(layout.characters[2].box.width, 120.0f);  // 64×16 keeps its aspect

    const SpriteCharacter* wide = layout.spriteOf(2);
    ASSERT_NE(wide, nullptr);
    EXPECT_EQ(wide->name, "wide");
    // The sheet's own index for the picture, not its position: "wide" is the third one added but
    // was given number 7.
    EXPECT_EQ(wide->index, 7);
    EXPECT_EQ(wide->glyph, (PixelRect{0, 32, 64, 16}));
    // spriteOf takes a character index and gives null for an ordinary character as well as for an
    // index past the end.
    EXPECT_EQ(layout.spriteOf(0), nullptr);
    EXPECT_EQ(layout.spriteOf(99), nullptr);

    const CharacterRecord& star = layout.characters[3];
    EXPECT_EQ(star.materialReferenceIndex, 2);
    ASSERT_EQ(layout.sheets.size(), 2u);
    EXPECT_EQ(layout.sheets[star.materialReferenceIndex - 1]->name(), "icons");
    EXPECT_EQ(layout.spriteOf(3)->glyph, (PixelRect{4, 8, 16, 16}));
    EXPECT_EQ(layout.characters[0].materialReferenceIndex, 0);
}

TEST_F(TextLayoutTest, PicturesWrapLikeCharacters) {
    TextLayout layout =
        lay("<sprite name=\"smile\"><sprite name=\"smile\"> <sprite name=\"heart\">",
            {.fontSize = 20, .width = 50});
    EXPECT_EQ(layout.lines.size(), 2u);
    // Two pictures of 20 fit into 50, but a third would need at least 60. Index 2 is the blank, so
    // 3 is the heart.
    EXPECT_EQ(layout.characters[3].line, 1);
    EXPECT_FLOAT_EQ(layout.characters[3].box.x, 0.0f);
}

TEST_F(TextLayoutTest, WithoutFontFilesLayoutStillGivesBoxes) {
    Log quiet;
    FontLibrary none(quiet, FontFiles{.directories = {}});
    TextLayout layout =
        layoutText(parseMarkup("<link=a>ab</link> cd"), {.fontSize = 10, .width = 15}, none);
    EXPECT_EQ(lineTexts(layout), (Lines{"ab ", "cd"}));
    // x = 3 is the middle of the first cell, which runs from 0 to 6.
    EXPECT_EQ(layout.linkAt({3, 3}), 0);
}

TEST_F(TextLayoutTest, OddSettingsAreClamped) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Comparisons with NaN are false, so a plain range check could let it through. Here the size
    // becomes 0 and the width does not wrap.
    TextLayout layout = lay("ab cd", {.fontSize = nan, .width = nan, .lineSpacing = nan});
    EXPECT_EQ(layout.fontSize, 0.0f);
    EXPECT_EQ(layout.lines.size(), 1u);
    EXPECT_EQ(layout.linkAt({0, 0}), -1);
    TextLayout pulled = lay("a\nb", {.fontSize = 20, .lineSpacing = -1000});
    // A spacing of -1000 would put the second line far above the first; it is held at the first
    // line's top instead.
    EXPECT_FLOAT_EQ(pulled.lines[1].top, 0.0f);
}

}  // namespace
}  // namespace engine
