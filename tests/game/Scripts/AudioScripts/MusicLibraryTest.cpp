/*
 * Looks up clips by name in a small table and expects an exact match, the first of two equal
 * names, and null when nothing fits.
 */
#include "Scripts/AudioScripts/MusicLibrary.h"

#include <gtest/gtest.h>

namespace {

std::shared_ptr<const engine::AudioClip> clip(const std::string& name) {
    return std::make_shared<engine::AudioClip>(name, 1000, 1, std::vector<float>(10, 0.0f));
}

TEST(MusicLibraryTest, FindsTheFirstEntryWithExactlyTheName) {
    const auto first = clip("first");
    const auto second = clip("second");
    const auto other = clip("other");
    MusicLibrary library;
    // The two Theme entries hold different clips, so returning the later one would be noticed.
    library.tracks = {{"Theme", first}, {"Rain", other}, {"Theme", second}};

    struct Case {
        std::string name;
        std::shared_ptr<const engine::AudioClip> expected;
    };
    // A different case, a trailing space and an empty name count as misses.
    for (const auto& c : {Case{"Theme", first}, Case{"Rain", other}, Case{"theme", nullptr},
                          Case{"Theme ", nullptr}, Case{"", nullptr}, Case{"Snow", nullptr}}) {
        EXPECT_EQ(library.GetClipFromName(c.name), c.expected) << "'" << c.name << "'";
    }
    EXPECT_EQ(MusicLibrary{}.GetClipFromName("Theme"), nullptr) << "empty table";
}

}  // namespace
