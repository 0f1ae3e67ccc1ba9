/*
 * Turns markup into a list of visible characters in one pass from left to right. At each '<' a
 * TagLexer reads one tag purely by its form, then Parser::apply() judges its meaning and updates
 * the open styles, links or sprites. Text that does not lex gives up a single '<', while a tag
 * that lexes but is refused is shown whole. Visible characters all pass through addElement(),
 * which stamps them with the styles open at that moment, so closers never have to revisit earlier
 * elements.
 */
#include "engine/text/Markup.h"

#include <charconv>
#include <map>

#include "engine/text/Utf8.h"

namespace engine {
namespace {

struct Attribute {
    std::string key;  // lower case
    std::string value;
    // Lets addSprite() tell a '/' that belongs to a quoted value from one that ends the tag.
    bool quoted = false;
};

/// A tag as written, before its meaning is checked.
struct Tag {
    bool closing = false;
    bool selfClosing = false;
    std::string name;  // lower case
    // Unset when no '=' follows the name. A quoted empty value, as in <link="">, is set and
    // therefore accepted as a link identifier.
    std::optional<std::string> value;
    std::vector<Attribute> attributes;
    // Counted in the whole markup rather than in the lexer's window, so run() can continue from it
    // directly.
    std::size_t end = 0;  // byte just past '>'
};

bool isNameStart(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}
bool isNameChar(char c) {
    return isNameStart(c) || (c >= '0' && c <= '9') || c == '-' || c == '_';
}
bool isBlank(char c) {
    return c == ' ' || c == '\t';
}
char lower(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

/// Reads tags from a bounded window of the markup; every read fails past the window's end.
class TagLexer {
public:
    // The window bounds the work done for each '<', so a long text full of unclosed ones is not
    // scanned to its end every time.
    TagLexer(std::string_view markup, std::size_t start)
        : text_(markup.substr(start, MaxTagBytes)), start_(start) {}

    std::optional<Tag> lex() {
        Tag tag;
        // The caller must pass the position of a '<'; it is skipped here without a check.
        pos_ = 1;  // past '<'
        if (peek() == '/') {
            tag.closing = true;
            ++pos_;
        }
        if (!readName(tag.name)) {
            return std::nullopt;
        }
        // The '=' must touch the name: in "<color =red>" the blank sends the lexer to the
        // attribute loop, where '=' is no name and the tag fails.
        if (peek() == '=') {
            ++pos_;
            std::string value;
            if (!readValue(value)) {
                return std::nullopt;
            }
            tag.value = std::move(value);
        }
        // Each round reads one attribute or the end of the tag. An attribute needs a blank before
        // it, so <sprite="a"name="x"> is not a tag, while blanks before '>' are harmless.
        while (true) {
            bool blank = false;
            while (isBlank(peek())) {
                ++pos_;
                blank = true;
            }
            char c = peek();
            if (c == '>') {
                ++pos_;
                break;
            }
            // Reached after a name, a blank or a quoted value; an unquoted value takes the '/'
            // into itself.
            if (c == '/' && peek(1) == '>') {
                tag.selfClosing = true;
                pos_ += 2;
                break;
            }
            Attribute attribute;
            if (!blank || !readName(attribute.key) || peek() != '=') {
                return std::nullopt;
            }
            ++pos_;
            attribute.quoted = peek() == '"' || peek() == '\'';
            if (!readValue(attribute.value)) {
                return std::nullopt;
            }
            tag.attributes.push_back(std::move(attribute));
        }
        tag.end = start_ + pos_;
        return tag;
    }

private:
    // Past the window this gives NUL, which is no name character, blank, quote or '>', so the
    // loops built on it stop there without bounds checks of their own.
    char peek(std::size_t ahead = 0) const {
        return pos_ + ahead < text_.size() ? text_[pos_ + ahead] : '\0';
    }

    bool readName(std::string& out) {
        if (!isNameStart(peek())) {
            return false;
        }
        while (isNameChar(peek())) {
            out.push_back(lower(peek()));
            ++pos_;
        }
        return true;
    }

    bool readValue(std::string& out) {
        char quote = peek();
        if (quote == '"' || quote == '\'') {
            // Only the matching quote ends the value, so blanks, '<', '>' and the other kind of
            // quote may stand inside it.
            std::size_t close = text_.find(quote, pos_ + 1);
            if (close == std::string_view::npos) {
                return false;
            }
            out.assign(text_.substr(pos_ + 1, close - pos_ - 1));
            pos_ = close + 1;
            return true;
        }
        std::size_t begin = pos_;
        // Stopping at '<' or a quote makes the whole tag fail, because lex() then finds neither a
        // blank nor an end after the value.
        while (pos_ < text_.size() && !isBlank(text_[pos_]) && text_[pos_] != '>' &&
               text_[pos_] != '<' && text_[pos_] != '"' && text_[pos_] != '\'') {
            ++pos_;
        }
        // An unquoted value must have at least one byte, so "<link=>" is no tag.
        if (pos_ == begin) {
            return false;
        }
        out.assign(text_.substr(begin, pos_ - begin));
        return true;
    }

    std::string_view text_;
    std::size_t start_;
    std::size_t pos_ = 0;
};

// Holds the state of a single parse. run() moves the result out, so a Parser serves for one call,
// and the sprite source is held by reference and must outlive it.
class Parser {
public:
    Parser(std::string_view markup, const SpriteSheetSource& sprites)
        : markup_(markup), sprites_(sprites) {}

    ParsedText run() {
        std::size_t pos = 0;
        while (pos < markup_.size()) {
            if (markup_[pos] == '<') {
                std::optional<Tag> tag = TagLexer(markup_, pos).lex();
                if (!tag) {
                    // Moves on by one byte only, so a real tag right behind is still found:
                    // "<<b>x" shows "<" and a bold x.
                    addCharacter('<');
                    ++pos;
                    continue;
                }
                if (!apply(*tag)) {
                    addLiteral(markup_.substr(pos, tag->end - pos));
                }
                pos = tag->end;
                continue;
            }
            // decodeUtf8 moves pos past the bytes it read; the loop relies on that to advance.
            addCharacter(decodeUtf8(markup_, pos));
        }
        int count = static_cast<int>(out_.elements.size());
        // Links still open here were never closed, so they reach to the last element. Closed ones
        // already left the stack with their length set.
        for (int link : openLinks_) {
            out_.links[link].length = count - out_.links[link].firstCharacterIndex;
        }
        return std::move(out_);
    }

private:
    bool apply(const Tag& tag) {
        bool plain = !tag.value && tag.attributes.empty() && !tag.selfClosing;
        if (tag.name == "b" || tag.name == "i") {
            // A depth rather than a flag, so in <b><b>x</b>y</b> the y is still bold.
            int& depth = tag.name == "b" ? boldDepth_ : italicDepth_;
            if (!plain || (tag.closing && depth == 0)) {
                return false;
            }
            depth += tag.closing ? -1 : 1;
            return true;
        }
        if (tag.name == "color") {
            return tag.closing ? closeColor(plain) : openColor(tag);
        }
        if (tag.name == "link") {
            return tag.closing ? closeLink(plain) : openLink(tag);
        }
        if (tag.name == "sprite" && !tag.closing) {
            return addSprite(tag);
        }
        return false;
    }

    bool openColor(const Tag& tag) {
        if (!tag.value || !tag.attributes.empty() || tag.selfClosing) {
            return false;
        }
        // Parsed before anything is pushed, so a refused colour leaves the stack as it was.
        std::optional<TextColor> color = parseTextColor(*tag.value);
        if (!color) {
            return false;
        }
        colors_.push_back(*color);
        return true;
    }

    bool closeColor(bool plain) {
        if (!plain || colors_.empty()) {
            return false;
        }
        colors_.pop_back();
        return true;
    }

    bool openLink(const Tag& tag) {
        if (!tag.value || !tag.attributes.empty() || tag.selfClosing) {
            return false;
        }
        // Taken before the record is added, so it is the index that record is about to get.
        openLinks_.push_back(static_cast<int>(out_.links.size()));
        out_.links.push_back({*tag.value, static_cast<int>(out_.elements.size()), 0});
        return true;
    }

    bool closeLink(bool plain) {
        if (!plain || openLinks_.empty()) {
            return false;
        }
        LinkRecord& link = out_.links[openLinks_.back()];
        // Elements inside nested links count as well. In "ab<link=x>cd</link>" the link starts at
        // 2 and closes at 4 elements, giving length 2.
        link.length = static_cast<int>(out_.elements.size()) - link.firstCharacterIndex;
        openLinks_.pop_back();
        return true;
    }

    bool addSprite(Tag tag) {
        // Unquoted values keep a '/' (web addresses end in one), so "<sprite index=3/>" arrives
        // as "3/" without the self-closing mark.
        if (!tag.attributes.empty()) {
            Attribute& last = tag.attributes.back();
            // A value that is just "/" is kept, as trimming would leave it empty.
            if (!last.quoted && last.value.size() > 1 && last.value.back() == '/') {
                last.value.pop_back();
            }
        }
        const std::string* name = nullptr;
        const std::string* index = nullptr;
        for (const Attribute& attribute : tag.attributes) {
            // A repeated name or index falls through to the refusal below, as does an unknown key.
            if (attribute.key == "name" && !name) {
                name = &attribute.value;
            } else if (attribute.key == "index" && !index) {
                index = &attribute.value;
            } else {
                return false;
            }
        }
        if (!name && !index) {
            return false;
        }
        int sheet = findSheet(tag.value);
        const SpriteGlyph* glyph = nullptr;
        if (sheet >= 0) {
            const SpriteSheetAsset& asset = *out_.sheets[sheet];
            // The name wins when both are given; the index is then not even parsed.
            if (name) {
                glyph = asset.findByName(*name);
            } else {
                int number = 0;
                const char* first = index->data();
                const char* last = first + index->size();
                auto [end, error] = std::from_chars(first, last, number);
                // Requiring the whole value to be consumed rejects "3x"; a number too large for
                // int arrives as an error.
                if (error == std::errc{} && end == last) {
                    glyph = asset.findByIndex(number);
                }
            }
        }
        if (!glyph) {
            // <sprite="ui" index=7> is reported as "ui/#7", and name="x" without a sheet as
            // "(default)/x".
            std::string what = tag.value ? *tag.value + "/" : std::string("(default)/");
            what += name ? *name : "#" + *index;
            out_.unknownSprites.push_back(std::move(what));
            return false;
        }
        // The lookup returns a pointer into the sheet's glyph vector, so the difference is the
        // position in it.
        int position = static_cast<int>(glyph - out_.sheets[sheet]->glyphs().data());
        out_.sprites.push_back({sheet, position});
        addElement(SpriteCharacterCode, static_cast<int>(out_.sprites.size()) - 1);
        return true;
    }

    /// Index of the sheet in out_.sheets (added on first use), or -1 when there is none.
    int findSheet(const std::optional<std::string>& sheetName) {
        std::shared_ptr<const SpriteSheetAsset> sheet;
        if (!sheetName) {
            sheet = sprites_.defaultSheet;
        } else if (auto known = resolved_.find(*sheetName); known != resolved_.end()) {
            sheet = known->second;
        } else {
            // The default sheet also answers to its own name, without asking the resolver.
            if (sprites_.defaultSheet && sprites_.defaultSheet->name() == *sheetName) {
                sheet = sprites_.defaultSheet;
            } else if (sprites_.resolver) {
                sheet = sprites_.resolver(*sheetName);
            }
            // A failed lookup is stored as well, so the resolver is asked at most once per name in
            // a parse.
            resolved_.emplace(*sheetName, sheet);
        }
        if (!sheet) {
            return -1;
        }
        for (std::size_t i = 0; i < out_.sheets.size(); ++i) {
            // Compared by identity, so a sheet reached both as default and by name gets one entry.
            if (out_.sheets[i] == sheet) {
                return static_cast<int>(i);
            }
        }
        out_.sheets.push_back(sheet);
        return static_cast<int>(out_.sheets.size()) - 1;
    }

    // Decodes without looking for tags, so the text of a refused tag is not parsed a second time.
    void addLiteral(std::string_view bytes) {
        std::size_t pos = 0;
        while (pos < bytes.size()) {
            addCharacter(decodeUtf8(bytes, pos));
        }
    }

    void addCharacter(char32_t c) { addElement(c, -1); }

    void addElement(char32_t c, int sprite) {
        TextElement element;
        element.character = c;
        element.bold = boldDepth_ > 0;
        element.italic = italicDepth_ > 0;
        if (!colors_.empty()) {
            element.color = colors_.back();
        }
        element.link = openLinks_.empty() ? -1 : openLinks_.back();
        element.sprite = sprite;
        out_.elements.push_back(element);
    }

    std::string_view markup_;
    const SpriteSheetSource& sprites_;
    ParsedText out_;
    int boldDepth_ = 0;
    int italicDepth_ = 0;
    std::vector<TextColor> colors_;
    // Indices into out_.links, innermost last; indices stay right while that vector grows.
    std::vector<int> openLinks_;
    std::map<std::string, std::shared_ptr<const SpriteSheetAsset>, std::less<>> resolved_;
};

}  // namespace

ParsedText parseMarkup(std::string_view markup, const SpriteSheetSource& sprites) {
    return Parser(markup, sprites).run();
}

std::string visibleText(const ParsedText& text) {
    std::string out;
    // A lower bound, since an element takes at least one byte.
    out.reserve(text.elements.size());
    for (const TextElement& element : text.elements) {
        appendUtf8(out, element.character);
    }
    return out;
}

}  // namespace engine
