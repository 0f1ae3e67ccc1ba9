/*
 * Checks the JSON writers for strings and floats by comparing the text they append with the
 * expected text and then reading it back through json::Reader. The round trip catches output that
 * looks right but means another value.
 */
#include "engine/dialogue/JsonText.h"

#include <gtest/gtest.h>

#include "engine/store/Json.h"

namespace engine {
namespace {

// The valid flag says whether the text is well-formed UTF-8, which is also what appendJsonString
// returns.
struct TextCase {
    const char* name;
    std::string text;
    std::string json;
    bool valid;
};

class JsonStringText : public ::testing::TestWithParam<TextCase> {};

TEST_P(JsonStringText, IsEscapedAndReadsBackAsTheSameText) {
    const TextCase& c = GetParam();
    // The leading x shows that the function appends and keeps what the string already held;
    // substr(1) skips it before reading.
    std::string out = "x";
    EXPECT_EQ(appendJsonString(out, c.text), c.valid);
    EXPECT_EQ(out, "x" + c.json);
    json::Reader reader(std::string_view(out).substr(1));
    const std::optional<json::Scalar> back = reader.readValue();
    ASSERT_TRUE(back.has_value()) << reader.error();
    EXPECT_TRUE(reader.atEnd());
    // Damaged bytes come back as U+FFFD, so the text read differs from the input and cannot be
    // compared with it.
    if (c.valid) {
        EXPECT_EQ(*back, json::Scalar(c.text));
    }
}

INSTANTIATE_TEST_SUITE_P(
    JsonText, JsonStringText,
    ::testing::Values(
        TextCase{"Plain", "Hi there", R"("Hi there")", true},
        TextCase{"QuotesAndBackslash", R"(say "hi" \ bye)", R"("say \"hi\" \\ bye")", true},
        TextCase{"ControlCharacters", "a\nb\tc\x01", R"("a\nb\tc\u0001")", true},
        TextCase{"Utf8", "Ćao 😀", "\"Ćao 😀\"", true},
        TextCase{"StrayByte", "a\x80z", "\"a\xEF\xBF\xBDz\"", false},
        TextCase{"CutSequence", "a\xC4", "\"a\xEF\xBF\xBD\"", false},
        TextCase{"Overlong", "\xE0\x80\xAF", "\"\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\"", false},
        TextCase{"Surrogate", "\xED\xA0\x80", "\"\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\"", false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(JsonText, FloatsStayFloatsAndRoundTrip) {
    // The ".0" keeps 5.0 from being read back as an integer. The sum has no expected text because
    // its round trip is what counts.
    const std::pair<double, const char*> cases[] = {
        {5.0, "5.0"}, {14.3, "14.3"}, {-0.0, "-0.0"}, {1e20, "1e+20"}, {0.1 + 0.2, nullptr}};
    for (const auto& [value, expected] : cases) {
        std::string out;
        appendJsonFloat(out, value);
        if (expected != nullptr) {
            EXPECT_EQ(out, expected);
        }
        json::Reader reader(out);
        const std::optional<json::Scalar> back = reader.readValue();
        ASSERT_TRUE(back.has_value()) << reader.error();
        EXPECT_EQ(*back, json::Scalar(value)) << out;
    }
}

}  // namespace
}  // namespace engine
