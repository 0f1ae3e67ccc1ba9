/*
 * Checks how the data directory is derived from two strings passed in, so the tests need not touch
 * the real environment.
 */
#include "engine/store/DataDirectory.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

TEST(DataDirectory, FollowsTheXdgRule) {
    EXPECT_EQ(dataDirectoryFrom("/data/xdg", "/home/ana"), "/data/xdg/phonestory");
    EXPECT_EQ(dataDirectoryFrom(nullptr, "/home/ana"), "/home/ana/.local/share/phonestory");
    EXPECT_EQ(dataDirectoryFrom("", "/home/ana"), "/home/ana/.local/share/phonestory");
    // A relative XDG_DATA_HOME is invalid and ignored.
    EXPECT_EQ(dataDirectoryFrom("relative/dir", "/home/ana"), "/home/ana/.local/share/phonestory");
}

TEST(DataDirectory, WithoutHomeUsesTheUserDatabase) {
    // The home found this way depends on the machine, so only the path's form and last part are
    // checked.
    const auto dir = dataDirectoryFrom(nullptr, nullptr);
    EXPECT_TRUE(dir.is_absolute()) << dir;
    EXPECT_EQ(dir.filename(), "phonestory");
}

}  // namespace
}  // namespace engine
