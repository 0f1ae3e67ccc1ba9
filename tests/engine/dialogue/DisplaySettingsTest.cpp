#include <limits>

#include <gtest/gtest.h>

#include "DialogueTestSupport.h"

namespace engine::dialogue_test {
namespace {

// A speed that is not a number (a damaged setting) must not leave a line typed forever:
// every comparison with it is false, so a test for "fast" or "slow" alone misses it.
TEST_F(DialogueFixture, ATypewriterSpeedThatIsNotANumberShowsTheLineAtOnce) {
    EXPECT_TRUE(DisplaySettings::isInstant(std::numeric_limits<double>::quiet_NaN()));
    manager.displaySettings.subtitleCharsPerSecond = std::numeric_limits<double>::quiet_NaN();
    manager.startConversation("Ana");  // "Hi there": 8 characters
    run(1.0);
    EXPECT_EQ(ui.revealed, 8);
}

}  // namespace
}  // namespace engine::dialogue_test
