/*
 * Builds a label's text by scanning an expression with one regular expression that has two
 * alternatives, a quoted literal or a variable lookup. Refresh passes the expression to Evaluate,
 * which appends the result of each match in order and returns the joined text. Text is converted
 * from UTF-8 to ICU's strings for matching and back again for the result.
 */
#include "Scripts/DialogueVariableTextBuilder.h"

#include <memory>
#include <stdexcept>

#include <unicode/regex.h>
#include <unicode/unistr.h>

#include "engine/core/Log.h"
#include "engine/dialogue/DialogueManager.h"
#include "engine/dialogue/VariableTable.h"

namespace {

/// Compiled once for the whole program and only ever read. ICU's matcher keeps its
/// backtracking on the heap, so a long literal cannot exhaust the stack.
const icu::RegexPattern& TokenPattern() {
    // Initialised on the first call, once even if several threads arrive together. If the lambda
    // throws, the static stays uninitialised and the next call tries again.
    static const std::unique_ptr<icu::RegexPattern> pattern = [] {
        UErrorCode status = U_ZERO_ERROR;
        UParseError parseError;
        // The raw string needs its own delimiter because the pattern itself contains a closing
        // parenthesis followed by a quote, which would end a plain raw string early.
        std::unique_ptr<icu::RegexPattern> compiled(icu::RegexPattern::compile(
            icu::UnicodeString::fromUTF8(R"re("([^"]*)"|Variable\s*\[\s*"([^"]+)"\s*\])re"), 0,
            parseError, status));
        if (U_FAILURE(status)) {
            throw std::logic_error(
                "the token pattern of DialogueVariableTextBuilder does not compile");
        }
        return compiled;
    }();
    return *pattern;
}

std::string utf8(const icu::UnicodeString& text) {
    std::string out;
    text.toUTF8String(out);
    return out;
}

}  // namespace

void DialogueVariableTextBuilder::onEnable() {
    if (refreshOnEnable) {
        Refresh();
    }
}

void DialogueVariableTextBuilder::onStart() {
    Refresh();
}

void DialogueVariableTextBuilder::Refresh() {
    if (!output) {
        log().warning(
            "[DialogueVariableTextBuilder] No TMP output assigned, so this beautiful string has "
            "nowhere to go.",
            describe());
        return;
    }
    output->setText(Evaluate(expression));
}

std::string DialogueVariableTextBuilder::Evaluate(std::string_view source) {
    if (source.empty()) {
        return {};
    }
    const icu::UnicodeString text = icu::UnicodeString::fromUTF8(
        icu::StringPiece(source.data(), static_cast<int32_t>(source.size())));
    UErrorCode status = U_ZERO_ERROR;
    // The matcher refers to `text` without copying it, so `text` must stay alive and unchanged
    // until the loop is done.
    std::unique_ptr<icu::RegexMatcher> matcher(TokenPattern().matcher(text, status));
    if (U_FAILURE(status)) {
        return {};
    }
    std::string result;
    bool matched = false;
    // Each search resumes after the previous match. A lookup is matched from its V onwards, so the
    // quoted name inside the brackets is not taken for a literal. An ICU failure ends the loop and
    // keeps what was gathered.
    while (matcher->find(status) && U_SUCCESS(status)) {
        matched = true;
        // A group that took no part in the match starts at -1. Testing the start instead of the
        // text lets an empty literal count as a literal.
        if (matcher->start(1, status) >= 0) {
            result += utf8(matcher->group(1, status));
        } else if (matcher->start(2, status) >= 0) {
            result += engine::DialogueManager::instance().variables().getText(
                utf8(matcher->group(2, status)));
        }
    }
    if (!matched) {
        log().warning("[DialogueVariableTextBuilder] Expression \"" + std::string(source) +
                          "\" matched absolutely nothing - no quotes, no Variable[...], nothing. "
                          "Go check the syntax.",
                      describe());
    }
    return result;
}
