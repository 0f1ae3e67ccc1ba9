/*
 * Covers keeping log lines in memory, searching them by level and text, and echoing them to
 * stderr. Capture and echo are separate switches, so a line can be kept without being printed.
 */
#include "engine/core/Log.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

TEST(Log, CapturesLinesWithLevelAndContext) {
    Log log;
    log.info("started");
    log.warning("[Thing] odd value", "Thing");
    log.error("broken");
    ASSERT_EQ(log.entries().size(), 3u);
    EXPECT_EQ(log.entries()[1].context, "Thing");
    EXPECT_TRUE(log.contains(LogLevel::Warning, "odd"));
    EXPECT_FALSE(log.contains(LogLevel::Error, "odd"));
    EXPECT_EQ(log.count(LogLevel::Error), 1u);
    log.clear();
    EXPECT_TRUE(log.entries().empty());
}

TEST(Log, CaptureCanBeTurnedOff) {
    Log log;
    log.setCapture(false);
    log.error("not kept");
    EXPECT_TRUE(log.entries().empty());
}

TEST(Log, TheEchoLevelKeepsLowerLinesOffTheConsoleButInTheCapture) {
    Log log;
    log.setEcho(true);
    log.setEchoLevel(LogLevel::Error);
    ::testing::internal::CaptureStderr();
    log.info("diagnostic");
    log.warning("odd");
    log.error("broken");
    const std::string console = ::testing::internal::GetCapturedStderr();
    // Info and warning rank below Error, so stderr gets one line while the capture below still
    // holds three.
    EXPECT_EQ(console, "[error] broken\n");
    EXPECT_EQ(log.entries().size(), 3u);
}

}  // namespace
}  // namespace engine
