/*
 * Tests how RichText keeps its results: setText tells whether the text differs, and parsed() and
 * layout() are asked for afterwards, so the checks show which of the two a change replaces.
 */
#include "engine/text/RichText.h"

#include <gtest/gtest.h>

#include "TextTestSupport.h"

namespace engine {
namespace {

class RichTextTest : public ::testing::Test {
protected:
    RichTextTest() : fonts(log, testing::standardFonts()), text(fonts, log, "Bubble") {}

    Log log;
    FontLibrary fonts;
    RichText text;
};

TEST_F(RichTextTest, ReportsChangesAndRebuildsOnlyWhatChanged) {
    EXPECT_TRUE(text.setText("<link=a>hi</link>"));
    EXPECT_FALSE(text.setText("<link=a>hi</link>"));
    const ParsedText* parsed = &text.parsed();
    EXPECT_EQ(text.layout().links.size(), 1u);
    float width = text.layout().width;

    text.setSettings({.fontSize = 72});
    // A kept address stands for a kept parse: the larger font size has to redo the layout alone.
    EXPECT_EQ(&text.parsed(), parsed);
    EXPECT_GT(text.layout().width, width);
    EXPECT_EQ(text.linkAt({1, 10}), 0);

    text.setText("plain");
    EXPECT_EQ(text.layout().links.size(), 0u);
}

TEST_F(RichTextTest, SpriteSheetsApplyOnTheNextParseAndMissingPicturesAreLogged) {
    text.setText("<sprite name=\"smile\">");
    EXPECT_EQ(text.layout().sprites.size(), 0u);
    EXPECT_TRUE(log.contains(LogLevel::Warning, "unknown sprite '(default)/smile'"));
    EXPECT_EQ(log.entries().back().context, "Bubble");

    // The text is not set again; the new sheets alone must cause the second parse.
    text.setSpriteSheets(testing::standardSheets());
    ASSERT_EQ(text.layout().sprites.size(), 1u);
    EXPECT_EQ(text.layout().sheets[0]->name(), "emoji");
}

}  // namespace
}  // namespace engine
