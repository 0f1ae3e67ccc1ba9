#include "content/phonekit/SceneSounds.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/Engine.h"

namespace content {
namespace {

TEST(SceneSoundsTest, TracksLoadedSideBySideComeInTheirOrderAndAPadStandsInForAMissingFile) {
    engine::Engine engine;
    PendingTracks pending = SceneSounds::startTracks({"no-such-track", "quiet-room"});
    const auto clips = pending.take(engine);
    ASSERT_EQ(clips.size(), 2u);
    ASSERT_TRUE(clips[0] && clips[1]);
    EXPECT_EQ(clips[0]->name(), "no-such-track");
    EXPECT_FALSE(clips[0]->isStreamed());  // the generated pad
    EXPECT_TRUE(engine.log().contains(engine::LogLevel::Info, "No track"));
    EXPECT_EQ(clips[1]->name(), "quiet-room");
    EXPECT_GT(clips[1]->length(), 30.0);
}

TEST(SceneSoundsTest, WhatATracksLoadingLogsReachesTheEnginesLog) {
    const auto dir = std::filesystem::temp_directory_path() / "phonestory-scene-sounds";
    std::filesystem::create_directories(dir / "content" / "music");
    // The temporary stream closes at the end of this statement, so the bytes are on disk before
    // loading starts.
    std::ofstream(dir / "content" / "music" / "damaged.ogg") << "OggS but nothing more";
    const char* before = std::getenv("PHONESTORY_SOURCE_DIR");
    // Copied because the setenv below may invalidate the pointer from getenv; afterwards `before`
    // is only compared with null.
    const std::string kept = before != nullptr ? before : "";
    ::setenv("PHONESTORY_SOURCE_DIR", dir.c_str(), 1);
    engine::Engine engine;
    const auto clips = SceneSounds::startTracks({"damaged"}).take(engine);
    if (before != nullptr) {
        ::setenv("PHONESTORY_SOURCE_DIR", kept.c_str(), 1);
    } else {
        ::unsetenv("PHONESTORY_SOURCE_DIR");
    }
    std::filesystem::remove_all(dir);
    // Asserted after the clean-up: a failed ASSERT leaves the test at once and would keep the
    // changed variable for later tests.
    ASSERT_EQ(clips.size(), 1u);
    EXPECT_TRUE(engine.log().contains(engine::LogLevel::Error, "damaged Ogg Vorbis data"));
    EXPECT_TRUE(engine.log().contains(engine::LogLevel::Info, "No track"));
}

}  // namespace
}  // namespace content
