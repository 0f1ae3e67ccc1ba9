/*
 * Checks the JSON string writer and the pull reader against each other and against nlohmann::json
 * as an independent reference. Sample texts go out through one side and back through the other;
 * further tests pull objects and arrays apart member by member and feed in malformed or very deep
 * text. The reader stays failed after an error, so tests tell a normal end from a fault by asking
 * failed() once the pulling has stopped.
 */
#include "engine/store/Json.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

namespace engine {
namespace {

// Texts that exercise every kind of byte a JSON string can meet.
std::vector<std::string> sampleTexts() {
    // The NUL sample needs its explicit length of 10; without it the constructor would stop at the
    // NUL and keep just "nul".
    std::vector<std::string> texts = {"",
                                      "plain",
                                      "quote \" backslash \\ slash /",
                                      "line\nfeed\ttab\rreturn\bback\fform",
                                      "ćčžšđ Ђорђе 日本語 🙂 \u202F",
                                      std::string("nul\0inside", 10)};
    // The 32 control characters from 0x00 to 0x1F, which JSON allows inside a string only as
    // escapes.
    std::string controls;
    for (int c = 0; c < 0x20; ++c) {
        controls += static_cast<char>(c);
    }
    texts.push_back(controls);
    // 10,002 bytes, with a two-byte character in the middle and then 5,000 quotes that each need
    // an escape, so long plain and long escaped runs are both covered.
    texts.push_back(std::string(5000, 'x') + "é" + std::string(5000, '"'));
    return texts;
}

// Succeeds only when a single value fills the text. For "1 2" the value 1 may be read, but atEnd()
// is then false and the result is nullopt; blanks around a value, as in " 42 ", are accepted.
std::optional<json::Scalar> readWhole(std::string_view text) {
    json::Reader in(text);
    auto value = in.readValue();
    if (!value || !in.atEnd()) {
        return std::nullopt;
    }
    return value;
}

TEST(Json, WrittenStringsReadBackHereAndInTheReferenceParser) {
    for (const auto& text : sampleTexts()) {
        std::string out;
        json::appendString(out, text);
        // The reference parser comes first because a mistake shared by this writer and this reader
        // would cancel out in the round trip below.
        EXPECT_EQ(nlohmann::json::parse(out).get<std::string>(), text) << out;
        const auto back = readWhole(out);
        ASSERT_TRUE(back) << out;
        EXPECT_EQ(std::get<std::string>(*back), text);
    }
}

TEST(Json, ReadsWhatTheReferenceWriterWrites) {
    for (const auto& text : sampleTexts()) {
        for (const bool asciiOnly : {false, true}) {  // raw UTF-8, and \u escapes with pairs
            // An indent of -1 makes dump() write everything on one line.
            const std::string out = nlohmann::json(text).dump(-1, ' ', asciiOnly);
            const auto back = readWhole(out);
            ASSERT_TRUE(back) << out;
            EXPECT_EQ(std::get<std::string>(*back), text);
        }
    }
}

TEST(Json, InvalidUtf8IsWrittenAsReplacementCharacters) {
    std::string out;
    // One U+FFFD for each bad byte: 1 for ff, 2 for c0 80, 3 for ed a0 80 and 2 for the cut-off e2
    // 82. The literal is split because b, c and d are hex digits and would otherwise join the
    // escape before them.
    json::appendString(out,
                       "a\xff"
                       "b\xc0\x80"
                       "c\xed\xa0\x80"
                       "d\xe2\x82");
    EXPECT_EQ(nlohmann::json::parse(out).get<std::string>(),
              "a\uFFFDb\uFFFD\uFFFDc\uFFFD\uFFFD\uFFFDd\uFFFD\uFFFD");
}

TEST(Json, ReadsScalarsAndSkipsCompounds) {
    EXPECT_EQ(readWhole(" 42 "), json::Scalar(std::int64_t{42}));
    // The smallest int64_t. It is built by subtraction because 9223372036854775808 does not fit a
    // signed 64-bit literal.
    EXPECT_EQ(readWhole("-9223372036854775808"),
              json::Scalar(std::int64_t{-9223372036854775807 - 1}));
    // 2 to the power of 64 is beyond int64_t, so the number is read as a double instead of failing
    // or wrapping.
    EXPECT_EQ(readWhole("18446744073709551616"), json::Scalar(18446744073709551616.0));
    // Shows that a double is read, not an integer. It does not show the sign, since -0.0 and 0.0
    // compare equal.
    EXPECT_EQ(readWhole("-0.0"), json::Scalar(-0.0));
    EXPECT_EQ(readWhole("2.5e-3"), json::Scalar(0.0025));
    EXPECT_EQ(readWhole("true"), json::Scalar(true));
    EXPECT_TRUE(std::holds_alternative<json::Null>(*readWhole("null")));
    // A compound is stepped over and reported only as a marker. readWhole() also demands the end
    // of the text, so the skipping must stop exactly behind the matching brace.
    EXPECT_TRUE(std::holds_alternative<json::Compound>(
        *readWhole(R"({"a": [1, {"b": null}, "x"], "c": {}})")));
}

TEST(Json, ObjectMembersArePulledInOrder) {
    json::Reader in(R"({"version": 1, "entries": {"k": {"type": "int"}}})");
    ASSERT_TRUE(in.beginObject());
    EXPECT_EQ(in.nextMember(), "version");
    EXPECT_EQ(in.readValue(), json::Scalar(std::int64_t{1}));
    EXPECT_EQ(in.nextMember(), "entries");
    ASSERT_TRUE(in.beginObject());
    EXPECT_EQ(in.nextMember(), "k");
    // readValue() on an object consumes all of it, so the next pull continues in "entries" and not
    // inside "k".
    EXPECT_TRUE(std::holds_alternative<json::Compound>(*in.readValue()));
    // The first empty result closes "entries", the second the outer object. An error would look
    // the same here, which is why failed() is asked afterwards.
    EXPECT_FALSE(in.nextMember());
    EXPECT_FALSE(in.nextMember());
    EXPECT_FALSE(in.failed());
    EXPECT_TRUE(in.atEnd());
}

TEST(Json, ArrayElementsArePulledInOrderAndBadSeparatorsFail) {
    json::Reader in(R"([["Ana", 0, 1], [], {"x": [2]}])");
    ASSERT_TRUE(in.beginArray());
    ASSERT_TRUE(in.nextElement());
    ASSERT_TRUE(in.beginArray());
    ASSERT_TRUE(in.nextElement());
    EXPECT_EQ(in.readValue(), json::Scalar(std::string("Ana")));
    std::vector<json::Scalar> ids;
    // The pull that ends this loop also consumes the inner closing bracket, so the next
    // nextElement() belongs to the outer array.
    while (in.nextElement()) {
        ids.push_back(*in.readValue());
    }
    EXPECT_EQ(ids, (std::vector<json::Scalar>{std::int64_t{0}, std::int64_t{1}}));
    ASSERT_TRUE(in.nextElement());
    ASSERT_TRUE(in.beginArray());
    EXPECT_FALSE(in.nextElement()) << "an empty array has no element";
    ASSERT_TRUE(in.nextElement());
    EXPECT_TRUE(std::holds_alternative<json::Compound>(*in.readValue()));
    EXPECT_FALSE(in.nextElement());
    EXPECT_FALSE(in.failed());
    EXPECT_TRUE(in.atEnd());

    // Missing, trailing and leading commas, a cut-off array, and an object where an array is asked
    // for; the last already fails in beginArray().
    for (const char* text : {"[1 2]", "[1,]", "[,1]", "[1", "{}"}) {
        json::Reader bad(text);
        bool ok = bad.beginArray();
        // Pulling may stop at a separator or at a value. Either way failed() must be set, or a
        // caller would take broken text for a short array.
        while (ok && bad.nextElement()) {
            ok = bad.readValue().has_value();
        }
        EXPECT_TRUE(bad.failed()) << text;
    }
}

TEST(Json, RejectsMalformedText) {
    // 100,000 open brackets: the nesting has to be refused by a limit and not followed by
    // recursion until the stack runs out.
    const std::string deep(100'000, '[');
    for (const std::string& text : std::vector<std::string>{"",
                                                            "[",
                                                            "{",
                                                            R"({"a":})",
                                                            R"({"a":1,})",
                                                            "[1,]",
                                                            R"({"a" 1})",
                                                            R"({a:1})",
                                                            "01",
                                                            "1.",
                                                            ".5",
                                                            "-",
                                                            "+1",
                                                            "1e",
                                                            "1e+",
                                                            "0x10",
                                                            "1e400",
                                                            "tru",
                                                            "nul",
                                                            "NaN",
                                                            R"("\x")",
                                                            R"("\u12")",
                                                            R"("\ud800")",
                                                            R"("\ud800\u0041")",
                                                            R"("\udc00")",
                                                            "\"raw\ttab\"",
                                                            "\"unterminated",
                                                            "\"\xc0\x80\"",
                                                            "\"\xed\xa0\x80\"",
                                                            "\"\xf5\x80\x80\x80\"",
                                                            "\"\xe2\x82\"",
                                                            "1 2",
                                                            deep}) {
        // Cut to 40 characters so that a failure on the deep sample does not print all its
        // brackets.
        EXPECT_FALSE(readWhole(text)) << text.substr(0, 40);
    }
}

TEST(Json, DeepObjectsAreRejectedWithoutExhaustingTheStack) {
    std::string deep;
    for (int i = 0; i < 100'000; ++i) {
        deep += "{\"a\":";
    }
    json::Reader in(deep);
    int opened = 0;
    // Each round opens an object and stops before the value of "a", where the next object begins,
    // so every round goes one level deeper.
    while (in.beginObject() && in.nextMember()) {
        ++opened;
    }
    EXPECT_TRUE(in.failed());
    // This is the check on the limit: the text is never closed, so failed() would be true at its
    // end in any case.
    EXPECT_LE(opened, json::Reader::MaxDepth);
}

}  // namespace
}  // namespace engine
