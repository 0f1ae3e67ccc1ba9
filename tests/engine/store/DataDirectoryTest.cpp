/*
 * Passes candidate directories as plain arguments, so the real environment plays no part. The
 * first absolute path wins; the first argument gets only "phonestory" appended, the others
 * ".local/share/phonestory".
 */
#include "engine/store/DataDirectory.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

TEST(DataDirectory, FollowsTheXdgRule) {
    EXPECT_EQ(dataDirectoryFrom("/data/xdg", "/home/ana", nullptr), "/data/xdg/phonestory");
    EXPECT_EQ(dataDirectoryFrom(nullptr, "/home/ana", nullptr),
              "/home/ana/.local/share/phonestory");
    // An empty value counts as unset.
    EXPECT_EQ(dataDirectoryFrom("", "/home/ana", nullptr), "/home/ana/.local/share/phonestory");
    // A relative XDG_DATA_HOME is invalid and ignored.
    EXPECT_EQ(dataDirectoryFrom("relative/dir", "/home/ana", nullptr),
              "/home/ana/.local/share/phonestory");
}

TEST(DataDirectory, WithoutHomeUsesTheUserDatabaseAndWithoutEitherGivesNothing) {
    EXPECT_EQ(dataDirectoryFrom(nullptr, nullptr, "/home/ana"),
              "/home/ana/.local/share/phonestory");
    // A relative home is passed over too, and the third argument is used.
    EXPECT_EQ(dataDirectoryFrom(nullptr, "relative", "/home/ana"),
              "/home/ana/.local/share/phonestory");
    // Never a directory relative to wherever the game was started.
    EXPECT_EQ(dataDirectoryFrom(nullptr, nullptr, nullptr), std::nullopt);
    EXPECT_EQ(dataDirectoryFrom("", "", ""), std::nullopt);
    // Three relative paths give no directory at all, the same as three nulls.
    EXPECT_EQ(dataDirectoryFrom("xdg", "home", "passwd"), std::nullopt);
}

}  // namespace
}  // namespace engine
