/*
 * Covers a member wrapper that stays out of its owner's copies but follows its moves.
 */
#include "engine/core/NotCopied.h"

#include <memory>
#include <string>
#include <utility>

#include <gtest/gtest.h>

namespace engine {
namespace {

// Declares no copy operations of its own. A bare unique_ptr member would make the struct
// uncopyable; the wrapper keeps the default ones usable.
struct Owner {
    std::string setting;
    NotCopied<std::string> made;
    NotCopied<std::unique_ptr<int>> handle;
};

TEST(NotCopied, ACopyStartsFreshAnAssignmentKeepsItsOwnAndAMoveMoves) {
    Owner original{"kept", {}, {}};
    *original.made = "made by the original";
    *original.handle = std::make_unique<int>(7);

    Owner copy = original;
    EXPECT_EQ(copy.setting, "kept");
    EXPECT_EQ(*copy.made, "");
    EXPECT_EQ(copy.handle->get(), nullptr);
    EXPECT_EQ(*original.made, "made by the original") << "the original keeps its own";

    *copy.made = "made by the copy";
    // Assignment copies setting but leaves the target's wrapped value as it was, neither replaced
    // nor reset.
    copy = original;
    EXPECT_EQ(*copy.made, "made by the copy");

    Owner moved = std::move(original);
    EXPECT_EQ(*moved.made, "made by the original");
    ASSERT_NE(moved.handle->get(), nullptr);
    EXPECT_EQ(**moved.handle, 7);
}

}  // namespace
}  // namespace engine
