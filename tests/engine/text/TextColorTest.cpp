/*
 * Checks parseTextColor against a table of accepted spellings and of malformed ones, which give
 * nullopt.
 */
#include "engine/text/TextColor.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

TEST(TextColor, ReadsHexFormsAndNames) {
    struct Case {
        const char* text;
        std::optional<TextColor> color;
    };
    // Short forms double each digit: 8 becomes 0x88, which is 136. "#ff80" is therefore four short
    // digits with alpha 0, and a missing alpha means 255.
    const Case cases[] = {
        {"#ff8000", TextColor{255, 128, 0, 255}},
        {"#FF800040", TextColor{255, 128, 0, 64}},
        {"#f80", TextColor{255, 136, 0, 255}},
        {"#f808", TextColor{255, 136, 0, 136}},
        {"Red", TextColor{255, 0, 0, 255}},
        {"gray", TextColor{128, 128, 128, 255}},
        {"#ff80", TextColor{255, 255, 136, 0}},
        {"#ff800", std::nullopt},
        {"#gg0000", std::nullopt},
        {"ff0000", std::nullopt},
        {"", std::nullopt},
        {"#", std::nullopt},
        {"redd", std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(parseTextColor(c.text), c.color) << c.text;
    }
}

}  // namespace
}  // namespace engine
