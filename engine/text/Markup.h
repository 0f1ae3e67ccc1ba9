#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/text/SpriteSheetAsset.h"
#include "engine/text/TextColor.h"

namespace engine {

/// The character that stands for an inline picture in the visible text (OBJECT REPLACEMENT
/// CHARACTER).
inline constexpr char32_t SpriteCharacterCode = U'\uFFFC';

/// One link of a text: its identifier exactly as written in the tag (nothing trimmed, case kept)
/// and the range of visible characters it covers.
struct LinkRecord {
    std::string id{};
    int firstCharacterIndex = 0;  ///< index into the visible characters
    int length = 0;               ///< number of visible characters; 0 for an empty link
};

/// One visible character of parsed markup, with the styles in force where it stands.
struct TextElement {
    char32_t character = 0;  ///< code point; SpriteCharacterCode for a picture
    bool bold = false;
    bool italic = false;
    std::optional<TextColor> color;  ///< the innermost <color>; nothing: the label's colour
    int link = -1;                   ///< innermost link (index into ParsedText::links) or -1
    int sprite = -1;                 ///< index into ParsedText::sprites, -1 for a font character
};

/// An inline picture: which sheet and which of its pictures.
struct ParsedSprite {
    int sheet = 0;  ///< index into ParsedText::sheets; its material reference index is sheet + 1
    int glyph = 0;  ///< position in that sheet's glyphs()
};

/// Markup taken apart: what the player sees, without tags.
struct ParsedText {
    std::vector<TextElement> elements;
    std::vector<LinkRecord> links;  ///< in the order their opening tags appear
    std::vector<ParsedSprite> sprites;
    /// Sheets that pictures of this text come from, in order of first use.
    std::vector<std::shared_ptr<const SpriteSheetAsset>> sheets;
    /// Sprite tags that named a sheet or picture that does not exist, as written; they are shown
    /// as literal text.
    std::vector<std::string> unknownSprites;
};

/// Parses rich-text markup (UTF-8; malformed bytes become U+FFFD).
///
/// Tags (names and attribute keys in any letter case, values verbatim, quoted with " or ' or
/// unquoted up to the next blank or '>'):
///   <b>…</b>, <i>…</i>                bold, italic
///   <color=#rrggbb>…</color>           also #rgb, #rgba, #rrggbbaa and a few names (TextColor.h)
///   <link="id">…</link>, <link=id>     a link around the text up to its closer
///   <sprite name="x">                  a picture of the default sheet, one visible character
///   <sprite="sheet" name="x">          a picture of a sheet found by the resolver
///   <sprite index=3>, <sprite="sheet" index=3>   a picture by index; "/>" may end a sprite tag
///
/// Rules:
/// - Styles nest. A closer ends the innermost open tag of its own kind, whatever else is open
///   inside it; a closer with no open tag of its kind is shown as text.
/// - An opening tag that is never closed lasts to the end of the text (an unclosed link covers the
///   rest of the text).
/// - A '<' that does not begin a well-formed tag (no '>', a stray '<' inside, a tag longer than
///   MaxTagBytes) is shown as a plain '<', and parsing goes on right after it.
/// - A well-formed tag that is not understood (unknown name, bad colour, attributes on a closer,
///   a sprite whose sheet or picture does not exist) is shown as its own text, "<" to ">".
/// - Links nest: an inner link's characters report the inner link, and the outer link's range
///   still spans all of its characters.
ParsedText parseMarkup(std::string_view markup, const SpriteSheetSource& sprites = {});

/// The longest tag, in bytes from '<' to '>', that the parser recognises.
inline constexpr std::size_t MaxTagBytes = 1024;

/// The visible text in UTF-8, a picture as SpriteCharacterCode.
std::string visibleText(const ParsedText& text);

}  // namespace engine
