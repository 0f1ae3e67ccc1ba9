/*
 * Checks which link a point of a laid-out text hits. Each test turns markup into a TextLayout
 * through the fixture and passes points in layout coordinates to linkAt, which answers with an
 * index into layout.links, or -1 for no link. Hand-picked points cover the edges of cells and
 * lines, a grid of points is compared with a plain scan of the cells, and texts without links must
 * give -1.
 */
#include <gtest/gtest.h>

#include "TextTestSupport.h"
#include "engine/text/TextLayout.h"

namespace engine {
namespace {

class TextHitTest : public ::testing::Test {
protected:
    TextHitTest() : fonts(log, testing::standardFonts()) {}

    TextLayout lay(std::string_view markup, TextLayoutSettings settings) {
        return layoutText(parseMarkup(markup, testing::standardSheets()), settings, fonts);
    }

    // Half the width and height in from the corner, so rounding at a cell's edge cannot change
    // what is hit.
    static TextPoint centre(const TextRect& r) { return {r.x + r.width / 2, r.y + r.height / 2}; }

    /// Link under p by looking at every character cell.
    static int linkByScan(const TextLayout& layout, TextPoint p) {
        // Cells do not overlap, so the first one containing p decides. A character outside links
        // carries a negative index, which matches the -1 returned when no cell is hit.
        for (const CharacterRecord& c : layout.characters) {
            if (c.box.contains(p)) {
                return c.link;
            }
        }
        return -1;
    }

    // Members are constructed in declaration order, and fonts takes log in the constructor, so log
    // has to stay first.
    Log log;
    FontLibrary fonts;
};

constexpr const char* TwoLinks =
    "Tap <link=first>the first link</link> or <link=\"second\">the <sprite name=\"smile\"> "
    "second</link> here, then read on to the end.";

TEST_F(TextHitTest, LinksOverWrappedLinesAtTheirEdgesAndBetween) {
    // The narrow width makes the first link wrap, and the spacing of 6 leaves a gap between lines
    // to probe further down.
    TextLayout layout = lay(TwoLinks, {.fontSize = 20, .width = 120, .lineSpacing = 6});
    ASSERT_EQ(layout.links.size(), 2u);
    const LinkRecord& first = layout.links[0];
    const LinkRecord& second = layout.links[1];
    const CharacterRecord& firstStart = layout.characters[first.firstCharacterIndex];
    const CharacterRecord& firstEnd =
        layout.characters[first.firstCharacterIndex + first.length - 1];
    ASSERT_LT(firstStart.line, firstEnd.line) << "the first link should wrap";

    // every character of a link hits it, on each of its lines
    for (int k = 0; k < first.length; ++k) {
        EXPECT_EQ(layout.linkAt(centre(layout.characters[first.firstCharacterIndex + k].box)), 0)
            << k;
    }
    for (int k = 0; k < second.length; ++k) {
        EXPECT_EQ(layout.linkAt(centre(layout.characters[second.firstCharacterIndex + k].box)), 1)
            << k;
    }
    // the picture inside the second link is part of it
    int picture = second.firstCharacterIndex + 4;
    // The link's text starts with "the ", which takes offsets 0 to 3, so the picture is at offset
    // 4.
    ASSERT_TRUE(layout.characters[picture].isSprite());
    EXPECT_EQ(layout.linkAt(centre(layout.characters[picture].box)), 1);

    // left edges belong to the link, right edges to what follows
    EXPECT_EQ(layout.linkAt({firstStart.box.x, firstStart.box.y}), 0);
    // Cells are half-open horizontally: x itself is inside, right() is already outside. A step of
    // 0.01 to either side tells the two apart.
    EXPECT_EQ(layout.linkAt({firstStart.box.x - 0.01f, centre(firstStart.box).y}), -1);
    EXPECT_EQ(layout.linkAt({firstEnd.box.right() - 0.01f, centre(firstEnd.box).y}), 0);
    EXPECT_EQ(layout.linkAt({firstEnd.box.right(), centre(firstEnd.box).y}), -1);
    // the full line height counts, above and below the ink
    EXPECT_EQ(layout.linkAt({centre(firstStart.box).x, firstStart.box.y + 0.01f}), 0);
    EXPECT_EQ(layout.linkAt({centre(firstStart.box).x, firstStart.box.bottom() - 0.01f}), 0);

    // between the links (" or ")
    for (int k = first.firstCharacterIndex + first.length; k < second.firstCharacterIndex; ++k) {
        EXPECT_EQ(layout.linkAt(centre(layout.characters[k].box)), -1) << k;
    }
    // in the gap between lines, above, below, left of and past the lines
    const LineRecord& line = layout.lines[firstStart.line];
    // 3 is half the line spacing of 6, so the point falls in the middle of the gap.
    EXPECT_EQ(layout.linkAt({centre(firstStart.box).x, line.top + line.height + 3}), -1);
    EXPECT_EQ(layout.linkAt({centre(firstStart.box).x, -1}), -1);
    EXPECT_EQ(layout.linkAt({centre(firstStart.box).x, layout.height + 1}), -1);
    EXPECT_EQ(layout.linkAt({-1, centre(firstStart.box).y}), -1);
    const LineRecord& endLine = layout.lines[firstEnd.line];
    EXPECT_EQ(layout.linkAt({endLine.left + 1000, centre(firstEnd.box).y}), -1);
}

TEST_F(TextHitTest, AgreesWithAScanOfEveryCell) {
    // Alignment moves each line's left edge, so a lookup that ignored the line offset would pass
    // for Left and fail for the other two.
    for (TextAlignment alignment :
         {TextAlignment::Left, TextAlignment::Center, TextAlignment::Right}) {
        TextLayout layout = lay(
            TwoLinks, {.fontSize = 17.5f, .width = 90, .lineSpacing = 4, .alignment = alignment});
        // The grid starts 5 units outside the text and runs past its far edges. Rows 1.5 apart
        // cannot step over the 4 unit gap between lines.
        for (float y = -5; y < layout.height + 5; y += 1.5f) {
            for (float x = -5; x < layout.width + 5; x += 0.75f) {
                // ASSERT stops at the first mismatch, which keeps one wrong edge from printing a
                // failure for each grid point along it.
                ASSERT_EQ(layout.linkAt({x, y}), linkByScan(layout, {x, y}))
                    << "at " << x << "," << y;
            }
        }
    }
}

TEST_F(TextHitTest, EmptyAndLinklessTextsHitNothing) {
    EXPECT_EQ(lay("", {.fontSize = 20}).linkAt({0, 1}), -1);
    TextLayout plain = lay("no links", {.fontSize = 20});
    // Shows that the point is on a character, so the -1 below comes from the missing link and not
    // from a miss.
    EXPECT_GE(plain.characterAt({1, 5}), 0);
    EXPECT_EQ(plain.linkAt({1, 5}), -1);
}

}  // namespace
}  // namespace engine
