#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/text/FontLibrary.h"
#include "engine/text/Markup.h"
#include "engine/text/SpriteSheetAsset.h"
#include "engine/text/TextColor.h"
#include "engine/text/TextGeometry.h"

namespace engine {

enum class TextAlignment { Left, Center, Right };

/// How a text is laid out. Lengths are canvas units.
struct TextLayoutSettings {
    float fontSize = 36.0f;  ///< em size; 0..4096, anything else is clamped (NaN counts as 0)
    /// Wrapping width. Lines wrap only when wordWrap is on and width > 0; otherwise each line
    /// (ended by "\n") is laid out whole and alignment is against the widest line.
    float width = 0.0f;
    bool wordWrap = true;
    /// Extra space between one line's bottom and the next line's top (negative pulls lines
    /// together, down to touching baselines at most).
    float lineSpacing = 0.0f;
    TextAlignment alignment = TextAlignment::Left;
    TextColor color{};  ///< colour of characters outside any <color> tag

    friend bool operator==(const TextLayoutSettings&, const TextLayoutSettings&) = default;
};

/// The sprite character of an inline picture.
struct SpriteCharacter {
    std::string name{};  ///< the picture's name in its sheet
    int index = 0;       ///< the picture's index in its sheet
    PixelRect glyph{};   ///< the picture's rectangle on the sheet texture, in pixels
    int sheet = 0;       ///< index into TextLayout::sheets
};

/// One visible character as laid out. All rectangles are label-local (TextGeometry.h).
struct CharacterRecord {
    char32_t character = 0;  ///< code point; SpriteCharacterCode for a picture
    int sprite = -1;         ///< index into TextLayout::sprites, or -1 for a font character
    /// 0 for the font; k >= 1 for a picture of TextLayout::sheets[k - 1] (sheets in order of
    /// first use in this text).
    int materialReferenceIndex = 0;
    int line = 0;   ///< index into TextLayout::lines
    int link = -1;  ///< innermost link (index into TextLayout::links) or -1
    bool bold = false;
    bool italic = false;
    TextColor color{};
    /// The character's cell: from its pen position to the next character's, over the line's
    /// full height. The cells of a line tile it without gaps or overlaps (a line's last cell is
    /// as wide as that character's advance; a line break's cell is empty).
    TextRect box{};
    /// What is drawn: a glyph's ink box, a picture's rectangle; empty for blanks.
    TextRect quad{};
    /// Pen position on the baseline where the glyph is drawn (for SDL_ttf rendering).
    TextPoint origin{};

    bool isSprite() const { return sprite >= 0; }
};

/// One laid-out line.
struct LineRecord {
    int firstCharacterIndex = 0;
    int characterCount = 0;  ///< including a trailing "\n" and blanks at a wrap
    float top = 0.0f;        ///< label-local y of the line's top
    float height = 0.0f;     ///< the font's line height
    float baseline = 0.0f;   ///< label-local y of the baseline
    float left = 0.0f;       ///< label-local x where the line starts (after alignment)
    float width = 0.0f;      ///< visible width, without trailing blanks and line break
};

/// A laid-out rich text: records for characters, links, lines and pictures. Plain data; copy
/// or keep it as long as needed (sheets are shared).
struct TextLayout {
    std::vector<CharacterRecord> characters;
    std::vector<LinkRecord> links;
    std::vector<LineRecord> lines;  ///< at least one, even for an empty text
    std::vector<SpriteCharacter> sprites;
    /// Sheets in order of first use; sheet k serves material reference index k + 1.
    std::vector<std::shared_ptr<const SpriteSheetAsset>> sheets;
    float fontSize = 0.0f;  ///< the clamped font size the text was laid out at
    int pixelSize = 1;      ///< pixel size of the font faces the metrics came from
    float width = 0.0f;     ///< the wrapping width, or the widest line when not wrapping
    float height = 0.0f;    ///< from the first line's top to the last line's bottom

    /// The character whose cell contains `p`, or -1 (beside or between lines, past a line's end).
    /// Logarithmic in the number of lines and of the line's characters.
    int characterAt(TextPoint p) const;
    /// The innermost link of the character at `p`, or -1.
    int linkAt(TextPoint p) const;
    /// The sprite character of character `index`, or nullptr when it is a font character or
    /// the index is out of range. Valid as long as this layout.
    const SpriteCharacter* spriteOf(int index) const;
};

/// Lays parsed markup out with the metrics of `fonts`.
///
/// - Lines wrap at blanks (space, tab, zero-width space); blanks at a wrap stay at the end of
///   the line they follow and do not count for fitting. A word wider than the width breaks
///   between characters; every line holds at least one character. "\n" ends a line.
/// - Every line has the regular face's line height and ascent; lines stack downward from y = 0
///   with lineSpacing between them and go on past any height (overflow is not cut).
/// - Kerning applies between neighbouring font characters of the same face on one line.
/// - A tab advances four spaces; other control characters take no room.
/// - An inline picture is as high as the font size and as wide as its aspect ratio gives,
///   centred on the line's ascent-to-descent band; it advances by its width.
TextLayout layoutText(const ParsedText& text, const TextLayoutSettings& settings,
                      FontLibrary& fonts);

}  // namespace engine
