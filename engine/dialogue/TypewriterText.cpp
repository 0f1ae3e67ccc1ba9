/*
 * Counts and cuts rich text for a line being typed. Both public functions use the same walk over
 * the bytes, one for its count and the other for its end position, so the length and the revealed
 * part always agree on what a character is.
 */
#include "engine/dialogue/TypewriterText.h"

#include <algorithm>
#include <cctype>
#include <limits>

namespace engine {
namespace {

constexpr std::size_t MaxTagBytes = 1024;

// The length of the tag that begins at `at`, or 0 when none does.
std::size_t tagAt(std::string_view text, std::size_t at) {
    if (text[at] != '<') {
        return 0;
    }
    const std::size_t limit = std::min(text.size(), at + MaxTagBytes);
    for (std::size_t i = at + 1; i < limit; ++i) {
        if (text[i] == '>') {
            // For "<b>" the '>' is at offset 2, giving length 3. An empty "<>" is no tag, so its
            // two characters are counted as text.
            return i > at + 1 ? i - at + 1 : 0;
        }
        if (text[i] == '<') {
            return 0;
        }
    }
    return 0;
}

bool isPicture(std::string_view tag) {
    constexpr std::string_view Name = "<sprite";
    if (tag.size() <= Name.size()) {
        return false;
    }
    for (std::size_t i = 0; i < Name.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(tag[i])) != Name[i]) {
            return false;
        }
    }
    const char next = tag[Name.size()];
    return next == ' ' || next == '=' || next == '/' || next == '>';
}

bool isContinuation(char byte) {
    return (static_cast<unsigned char>(byte) & 0xC0) == 0x80;
}

// Walks the text and stops before the character that would be number `stopAt` + 1; returns
// the byte position reached and counts the characters passed.
std::size_t walk(std::string_view text, int stopAt, int& counted) {
    counted = 0;
    std::size_t i = 0;
    while (i < text.size()) {
        const std::size_t tag = tagAt(text, i);
        const bool picture = tag > 0 && isPicture(text.substr(i, tag));
        if (tag > 0 && !picture) {
            i += tag;
            continue;
        }
        // Tested only after plain tags are skipped, so tags next to the cut are kept: "<b>Hi</b>"
        // gives "<b>H" for 1 and the whole text for 2.
        if (counted >= stopAt) {
            break;
        }
        ++counted;
        if (picture) {
            i += tag;
            continue;
        }
        ++i;
        // Takes the rest of a UTF-8 sequence along with its first byte, so the cut never falls
        // inside a character.
        while (i < text.size() && isContinuation(text[i])) {
            ++i;
        }
    }
    return i;
}

}  // namespace

int visibleLength(std::string_view markup) {
    int counted = 0;
    walk(markup, std::numeric_limits<int>::max(), counted);
    return counted;
}

std::string revealedText(std::string_view markup, int visibleCharacters) {
    int counted = 0;
    return std::string(markup.substr(0, walk(markup, visibleCharacters, counted)));
}

}  // namespace engine
