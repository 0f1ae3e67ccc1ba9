#include "engine/text/FontLibrary.h"

#include <SDL2/SDL_ttf.h>
#include <gtest/gtest.h>

#include "TextTestSupport.h"

namespace engine {
namespace {

TEST(TextTtfRuntime, EachGuardHoldsOneInitialisation) {
    // SDL_ttf counts its initialisations, so the test compares with the starting count instead of
    // assuming zero.
    int before = TTF_WasInit();
    {
        TtfRuntime first;
        TtfRuntime second;
        ASSERT_TRUE(first.ok());
        EXPECT_EQ(TTF_WasInit(), before + 2);
    }
    EXPECT_EQ(TTF_WasInit(), before);
}

TEST(TextFontLibrary, FindsDejaVuFacesAndMeasuresLikeSdlTtf) {
    Log log;
    FontLibrary fonts(log, testing::standardFonts());
    EXPECT_EQ(log.count(LogLevel::Warning), 0u);
    EXPECT_EQ(fonts.fileOf(FontStyle::Regular).filename(), "DejaVuSans.ttf");
    EXPECT_EQ(fonts.fileOf(FontStyle::BoldItalic).filename(), "DejaVuSans-BoldOblique.ttf");

    FontFace& face = fonts.face(FontStyle::Bold, 24);
    // Opened after fonts and closed before it is destroyed, because SDL_ttf must be initialised
    // throughout and this test holds no TtfRuntime of its own.
    TTF_Font* direct = TTF_OpenFont(fonts.fileOf(FontStyle::Bold).c_str(), 24);
    ASSERT_NE(direct, nullptr);
    EXPECT_EQ(face.ascent(), TTF_FontAscent(direct));
    // SDL_ttf gives the descent as a negative offset from the baseline, while FontFace gives it as
    // a positive distance.
    EXPECT_EQ(face.descent(), -TTF_FontDescent(direct));
    EXPECT_EQ(face.lineHeight(), TTF_FontLineSkip(direct));
    for (char32_t c : {U'W', U'\u00E9', U'\u0416', U'\U0001F600'}) {
        int minX, maxX, minY, maxY, advance;
        ASSERT_EQ(TTF_GlyphMetrics32(direct, c, &minX, &maxX, &minY, &maxY, &advance), 0);
        for (int round = 0; round < 2; ++round) {  // measured, then cached
            const GlyphMetrics& glyph = face.glyph(c);
            EXPECT_EQ(glyph.advance, advance);
            EXPECT_EQ(glyph.minX, minX);
            EXPECT_EQ(glyph.maxY, maxY);
        }
    }
    EXPECT_EQ(face.kerning(U'A', U'V'), TTF_GetFontKerningSizeGlyphs32(direct, 'A', 'V'));
    // Makes sure the pair really is kerned, so the equality above isn't just zero against zero.
    EXPECT_LT(face.kerning(U'A', U'V'), 0.0f);
    EXPECT_EQ(face.kerning(U'\u0416', U'A'), TTF_GetFontKerningSizeGlyphs32(direct, 0x0416, 'A'));
    TTF_CloseFont(direct);

    // Comparing addresses shows that the same style and size share one face, still in place after
    // the calls above, while size 25 gets another.
    EXPECT_EQ(&fonts.face(FontStyle::Bold, 24), &face);
    EXPECT_NE(&fonts.face(FontStyle::Bold, 25), &face);
}

TEST(TextFontLibrary, TheGameDrawsWithTheFacesItCarries) {
    Log log;
    FontLibrary fonts(log, FontFiles::ofGame());
    EXPECT_EQ(log.count(LogLevel::Warning), 0u);
    const std::filesystem::path own = testing::sourceDirectory() / "content" / "fonts";
    for (FontStyle style :
         {FontStyle::Regular, FontStyle::Bold, FontStyle::Italic, FontStyle::BoldItalic}) {
        EXPECT_EQ(fonts.fileOf(style).parent_path(), own) << static_cast<int>(style);
    }
    EXPECT_EQ(fonts.fileOf(FontStyle::Italic).filename(), "DejaVuSans-Oblique.ttf");
}

// Halves round up, and the result is kept between 1 and MaxPixelSize, so zero and negative sizes
// still give a usable font size.
TEST(TextFontLibrary, RoundsSizesToWholePixels) {
    EXPECT_EQ(FontLibrary::pixelSizeFor(20.4f), 20);
    EXPECT_EQ(FontLibrary::pixelSizeFor(20.5f), 21);
    EXPECT_EQ(FontLibrary::pixelSizeFor(0.0f), 1);
    EXPECT_EQ(FontLibrary::pixelSizeFor(-3.0f), 1);
    EXPECT_EQ(FontLibrary::pixelSizeFor(1e9f), FontLibrary::MaxPixelSize);
}

TEST(TextFontLibrary, MissingFilesFallBackAndAreLogged) {
    Log log;
    FontFiles files = testing::standardFonts();
    files.fileNames[static_cast<int>(FontStyle::Italic)] = "NoSuchFace.ttf";
    FontLibrary partial(log, files);
    EXPECT_EQ(log.count(LogLevel::Warning), 1u);
    EXPECT_TRUE(log.contains(LogLevel::Warning, "no italic font file found"));
    EXPECT_EQ(partial.fileOf(FontStyle::Italic), partial.fileOf(FontStyle::Regular));

    // Clearing first makes the count of 4 belong to the second library alone, one warning for each
    // style.
    log.clear();
    FontLibrary none(log, FontFiles{.directories = {}});
    EXPECT_EQ(log.count(LogLevel::Warning), 4u);
    FontFace& standIn = none.face(FontStyle::Regular, 10);
    EXPECT_TRUE(standIn.isStandIn());
    EXPECT_EQ(standIn.glyph(U'x').advance, 6.0f);
    EXPECT_EQ(standIn.lineHeight(), 12.0f);
    EXPECT_EQ(standIn.kerning(U'A', U'V'), 0.0f);
}

TEST(TextFontLibrary, UnreadableFontFileIsAnErrorAndAStandIn) {
    std::filesystem::path dir = std::filesystem::temp_directory_path() / "phonestory-text-test";
    std::filesystem::create_directories(dir);
    {
        std::FILE* file = std::fopen((dir / "DejaVuSans.ttf").c_str(), "wb");
        ASSERT_NE(file, nullptr);
        std::fputs("not a font", file);
        std::fclose(file);
    }
    Log log;
    FontFiles files;
    files.directories = {dir};
    FontLibrary fonts(log, files);
    // The directory holds only the regular file, so Bold falls back to it. That file exists but
    // can't be parsed, which gives an error on opening, not just a warning about a missing file.
    EXPECT_TRUE(fonts.face(FontStyle::Bold, 12).isStandIn());
    EXPECT_TRUE(log.contains(LogLevel::Error, "cannot open font"));
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace engine
