// Fuzz target for the rich-text parser and layout: any bytes must parse, lay out and hit-test
// without a crash, and the records must keep their invariants.
//
// The first four bytes choose the layout (font size, width, alignment, line spacing); the rest
// is the markup. The label has a default sprite sheet "emoji" and finds "icons" by name.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string_view>

#include "engine/text/TextLayout.h"

namespace {

using namespace engine;

void check(bool condition) {
    if (!condition) {
        __builtin_trap();
    }
}

FontLibrary& fonts() {
    static Log log;
    static FontLibrary library = [] {
        log.setCapture(false);
        const char* dir = std::getenv("PHONESTORY_SOURCE_DIR");
        std::filesystem::path root = dir ? dir : std::filesystem::current_path();
        return FontLibrary(log, FontFiles::standard(root / "content"));
    }();
    return library;
}

const SpriteSheetSource& sheets() {
    static const SpriteSheetSource source = [] {
        auto emoji = std::make_shared<SpriteSheetAsset>("emoji", "emoji.png", 64, 32);
        emoji->addGlyph("smile", {0, 0, 32, 32});
        emoji->addGlyph("thin", {32, 0, 1, 32});
        emoji->addGlyph("flat", {33, 0, 31, 0});
        std::shared_ptr<const SpriteSheetAsset> icons = [] {
            auto sheet = std::make_shared<SpriteSheetAsset>("icons", "icons.png", 16, 16);
            sheet->addGlyph("star", {0, 0, 16, 16}, 5);
            return sheet;
        }();
        return SpriteSheetSource{
            emoji, [icons](std::string_view name) { return name == "icons" ? icons : nullptr; }};
    }();
    return source;
}

void checkRecords(const ParsedText& parsed, const TextLayout& layout) {
    int count = static_cast<int>(parsed.elements.size());
    check(static_cast<int>(layout.characters.size()) == count);
    for (const LinkRecord& link : layout.links) {
        check(link.firstCharacterIndex >= 0 && link.length >= 0);
        check(link.firstCharacterIndex + link.length <= count);
    }
    check(!layout.lines.empty());
    int next = 0;
    for (std::size_t l = 0; l < layout.lines.size(); ++l) {
        const LineRecord& line = layout.lines[l];
        check(line.firstCharacterIndex == next);
        next += line.characterCount;
        for (int k = line.firstCharacterIndex; k < next; ++k) {
            const CharacterRecord& c = layout.characters[k];
            check(c.line == static_cast<int>(l));
            check(c.box.width >= 0.0f);
            if (k > line.firstCharacterIndex) {
                check(c.box.x >= layout.characters[k - 1].box.x);
            }
            check(c.link >= -1 && c.link < static_cast<int>(layout.links.size()));
            if (c.isSprite()) {
                check(c.sprite < static_cast<int>(layout.sprites.size()));
                check(c.materialReferenceIndex >= 1 &&
                      c.materialReferenceIndex <= static_cast<int>(layout.sheets.size()));
            } else {
                check(c.materialReferenceIndex == 0);
            }
        }
    }
    check(next == count);
}

void checkHits(const TextLayout& layout, const std::uint8_t* data, std::size_t size) {
    for (std::size_t i = 0; i + 1 < size && i < 64; i += 2) {
        TextPoint p{static_cast<float>(data[i]) / 255.0f * (layout.width + 20.0f) - 10.0f,
                    static_cast<float>(data[i + 1]) / 255.0f * (layout.height + 20.0f) - 10.0f};
        int expected = -1;
        for (const CharacterRecord& c : layout.characters) {
            if (c.box.contains(p)) {
                expected = c.link;  // cells of a line never overlap; the first one is the one
                break;
            }
        }
        int found = layout.linkAt(p);
        // lines pulled together by negative spacing may overlap; the hit test prefers the
        // lower line, the scan the upper one
        if (layout.lines.size() < 2 || layout.lines[1].top >= layout.lines[0].height) {
            check(found == expected);
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 4) {
        return 0;
    }
    TextLayoutSettings settings;
    settings.fontSize = 4.0f + static_cast<float>(data[0] % 64);
    settings.width = static_cast<float>(data[1]) * 4.0f;
    settings.alignment = static_cast<TextAlignment>(data[2] % 3);
    settings.lineSpacing = static_cast<float>(static_cast<std::int8_t>(data[3]));
    std::string_view markup(reinterpret_cast<const char*>(data + 4), size - 4);

    ParsedText parsed = parseMarkup(markup, sheets());
    TextLayout layout = layoutText(parsed, settings, fonts());
    checkRecords(parsed, layout);
    checkHits(layout, data + 4, size - 4);
    return 0;
}
