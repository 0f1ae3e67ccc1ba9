#include "engine/dialogue/TextLength.h"

#include <cctype>
#include <string>

#include "engine/text/Markup.h"

namespace engine {
namespace {

// True when a sprite tag begins at `at` ("<sprite" then a blank, '=', '/' or '>').
bool spriteTagAt(std::string_view text, std::size_t at) {
    constexpr std::string_view Opener = "<sprite";
    if (text.size() - at <= Opener.size()) {
        return false;
    }
    for (std::size_t i = 0; i < Opener.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(text[at + i])) != Opener[i]) {
            return false;
        }
    }
    const char next = text[at + Opener.size()];
    return next == ' ' || next == '=' || next == '/' || next == '>';
}

}  // namespace

int visibleLength(std::string_view markup) {
    // The runtime does not know the sheets of the label that will show the line, so each
    // sprite tag is counted as the one picture it stands for.
    std::string text;
    text.reserve(markup.size());
    int pictures = 0;
    for (std::size_t i = 0; i < markup.size(); ++i) {
        if (markup[i] == '<' && spriteTagAt(markup, i)) {
            const std::size_t close = markup.find('>', i);
            if (close != std::string_view::npos) {
                ++pictures;
                i = close;
                continue;
            }
        }
        text.push_back(markup[i]);
    }
    return static_cast<int>(parseMarkup(text).elements.size()) + pictures;
}

}  // namespace engine
