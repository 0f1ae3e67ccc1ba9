/*
 * Checks a feed that copies the children of several source panels into one parent, sorted newest
 * first by a date at the front of their names. The fixture keeps the home page inactive, so tests
 * can add entries and set fields before open() triggers the rebuild on enable and the one at
 * start. A rebuild replaces the feed's earlier children, but these remain attached until the frame
 * ends, which is why open() runs a frame and shown() skips children marked for destruction. Names
 * and warnings are the main evidence, as copies carry their source's name.
 */
#include "Scripts/HomeFeedAggregator.h"

#include <algorithm>

#include "PhoneScene.h"
#include "PostParts.h"

namespace {

using engine::Ref;
using engine::SceneObject;
using gametest::PostParts;
using Names = std::vector<std::string>;
namespace ui = engine::ui;

// Begins with the quotation mark that closes the entry name, so undatedWarning() yields the full
// message for an exact comparison.
const std::string undatedTail =
    "\", dumping it at the very bottom like the unlabeled leftovers it is.";

std::string undatedWarning(const std::string& name) {
    return "[HomeFeedAggregator] Couldn't find a date at the front of \"" + name + undatedTail;
}

class HomeFeedTest : public gametest::PhoneFixture {
protected:
    Ref<SceneObject> home, feed, anna, bob;
    Ref<HomeFeedAggregator> aggregator;

    HomeFeedTest() {
        buildPhone([this](engine::Engine&) {
            anna = ui::makePanel(*canvas, {.name = "AnnaPosts", .active = false}).object();
            bob = ui::makePanel(*canvas, {.name = "BobPosts", .active = false}).object();
            home = ui::makePanel(*canvas, {.name = "Home", .active = false}).object();
            feed = ui::makePanel(*home, {.name = "Feed"}).object();
            aggregator = home->addComponent<HomeFeedAggregator>();
            aggregator->feedParent = feed;
            // The second value names the variable that must read true for the panel to take part;
            // an empty name sets no condition.
            aggregator->sources = {{anna, ""}, {bob, ""}};
        });
        frame();
    }

    SceneObject& entry(const Ref<SceneObject>& panel, const std::string& name, bool active = true) {
        return ui::makePanel(*panel, {.name = name, .active = active}).object();
    }
    /// Shows the feed and lets the first frame end.
    void open() {
        // Dropping earlier messages makes the warning counts cover just the rebuilds of this
        // activation.
        log().clear();
        home->setActive(true);
        frame();
    }
    /// The feed's children that outlive the frame, in sibling order.
    Names shown() const {
        Names out;
        for (std::size_t i = 0; i < feed->childCount(); ++i) {
            if (!feed->child(i).destroyRequested()) {
                out.push_back(feed->child(i).name());
            }
        }
        return out;
    }
    // Compares whole messages, so a count cannot be raised by a similar warning about another
    // entry. The boolean result adds 0 or 1.
    std::size_t warnings(const std::string& text) {
        std::size_t n = 0;
        for (const auto& e : log().entries()) {
            n += e.level == engine::LogLevel::Warning && e.message == text;
        }
        return n;
    }
};

// Two-digit years split at 30: "29" is read as 2029 and leads the feed, while "30" is read as 1930
// and falls behind 2025.
TEST_F(HomeFeedTest, EntriesOfAllPanelsComeNewestFirstAndUndatedOnesLast) {
    entry(anna, "26-07-22 Post01");
    entry(anna, "Spacer");
    entry(anna, "25-12-31 Old one");
    entry(bob, "26-07-23 Newest");
    entry(bob, "30-01-01 Nineteen thirty");
    entry(bob, "29-12-31 Twenty twenty-nine");
    open();
    EXPECT_EQ(shown(), (Names{"29-12-31 Twenty twenty-nine", "26-07-23 Newest", "26-07-22 Post01",
                              "25-12-31 Old one", "30-01-01 Nineteen thirty", "Spacer"}))
        << "a two-digit year from 30 on is in the 1900s";
    // The first activation rebuilds on enable and again at start.
    EXPECT_EQ(warnings(undatedWarning("Spacer")), 2u);
    // Two rebuilds made twelve copies in all, but the first six are gone once the frame has ended.
    EXPECT_EQ(feed->childCount(), 6u);
}

// The text before the first blank must be a complete, valid calendar date with two digits per
// part. A name without a blank is taken whole, so "26-07-22" counts, while a leading blank leaves
// nothing in front to read.
TEST_F(HomeFeedTest, OnlyAnExactDateBeforeTheFirstSeparatorIsRead) {
    struct Case {
        const char* name;
        bool dated;
    };
    const Case cases[] = {
        {"26-07-22", true},
        {"26-07-22 Title with blanks", true},
        {"26-7-22 One-digit month", false},
        {"26-07-2 One-digit day", false},
        {" 26-07-22 Blank first", false},
        {"2026-07-22 Long year", false},
        {"26-13-01 No month", false},
        {"25-02-29 Not a leap year", false},
        {"26-07-22_Other separator", false},
        {"24-02-29 Leap day", true},
    };
    // Leaves the rebuild at start as the sole one, so an undated name warns exactly once.
    aggregator->refreshOnEnable = false;
    for (const auto& c : cases) {
        entry(anna, c.name);
    }
    open();
    for (const auto& c : cases) {
        EXPECT_EQ(warnings(undatedWarning(c.name)), c.dated ? 0u : 1u) << c.name;
    }
    const Names order = shown();
    EXPECT_EQ(order.front(), "26-07-22");  // equal dates stay in authored order
    EXPECT_EQ(order[1], "26-07-22 Title with blanks");
    EXPECT_EQ(order[2], "24-02-29 Leap day");
}

// With "_" as separator the third name contains none and is tried whole against yyyyMMdd. It fails
// and goes last, although the default settings would have dated it.
TEST_F(HomeFeedTest, TheSeparatorAndFormatComeFromTheFields) {
    aggregator->refreshOnEnable = false;
    aggregator->dateSeparator = "_";
    aggregator->dateFormat = "yyyyMMdd";
    entry(anna, "20240101_January");
    entry(anna, "20250101_Newer");
    entry(anna, "25-01-01 Default form");
    open();
    EXPECT_EQ(shown(), (Names{"20250101_Newer", "20240101_January", "25-01-01 Default form"}));
}

// Even "26-07-23", a full date by itself, counts as undated here. The names are sorted before the
// comparison because this test does not pin the order among undated entries.
TEST_F(HomeFeedTest, AnEmptySeparatorLeavesEveryEntryUndated) {
    aggregator->refreshOnEnable = false;
    aggregator->dateSeparator = "";
    entry(anna, "26-07-22 A");
    entry(bob, "26-07-23");
    open();
    EXPECT_EQ(warnings(undatedWarning("26-07-22 A")), 1u);
    EXPECT_EQ(warnings(undatedWarning("26-07-23")), 1u);
    Names order = shown();
    std::sort(order.begin(), order.end());
    EXPECT_EQ(order, (Names{"26-07-22 A", "26-07-23"}));
}

// False, unset and removed variables keep a panel out alike. Carla's panel has no variable and is
// included throughout.
TEST_F(HomeFeedTest, APanelTakesPartOnlyWhenItsVariableReadsTrue) {
    entry(anna, "26-07-22 Anna");
    entry(bob, "26-07-23 Bob");
    Ref<SceneObject> carla = ui::makePanel(*canvas, {.name = "CarlaPosts"}).object();
    entry(carla, "26-07-24 Carla");
    aggregator->sources = {{anna, "MF.Anna"}, {bob, "MF.Bob"}, {carla, ""}};
    variables().setBoolean("MF.Bob", true);
    variables().setBoolean("MF.Anna", false);
    open();
    EXPECT_EQ(shown(), (Names{"26-07-24 Carla", "26-07-23 Bob"}));
    variables().remove("MF.Bob");
    aggregator->Refresh();
    frame();
    EXPECT_EQ(shown(), (Names{"26-07-24 Carla"}));
}

// A child with a post is filtered by its own unlock variable and its copy is activated, even
// though the source post remains inactive. A child without a post is copied with the activation it
// had.
TEST_F(HomeFeedTest, LockedPostsStayOutAndUnlockedOnesShowActiveWithTheirSourcesName) {
    auto shownPost =
        PostParts::make(*anna, "26-07-22 Shown");  // inactive: the page was never opened
    shownPost.post->unlockVariable = "MF.Shown";
    shownPost.post->likes = 4;
    shownPost.post->comments = {{"Ana", "nice", ""}};
    auto lockedPost = PostParts::make(*anna, "26-07-23 Locked");
    lockedPost.post->unlockVariable = "MF.Locked";
    entry(anna, "26-07-21 Hidden banner", false);
    variables().setBoolean("MF.Shown", true);
    // The like is stored under the post's object name. The copy must therefore keep the source's
    // exact name to find it, which gives 4 authored likes + 1 = 5.
    variables().setBoolean("MF.Liked.26-07-22 Shown", true);
    open();
    EXPECT_EQ(shown(), (Names{"26-07-22 Shown", "26-07-21 Hidden banner"}));

    SceneObject& copy = feed->child(0);
    EXPECT_TRUE(copy.activeSelf());
    EXPECT_FALSE(feed->child(1).activeSelf()) << "a child without a post keeps its activation";
    EXPECT_FALSE(shownPost.object->activeSelf());
    auto* post = copy.getComponent<ZuRozePost>();
    ASSERT_NE(post, nullptr);
    EXPECT_EQ(post->likeNumberText->text(), "5")
        << "the copy read its source's like at its first refresh";
    EXPECT_EQ(gametest::liveComments(*post->commentsParent).size(), 1u);

    // Taking the like back on the copy writes the shared variable, so the feed and the source post
    // work on the same stored like.
    gametest::tap(post->likeButtonFilled);
    EXPECT_FALSE(variables().getBoolean("MF.Liked.26-07-22 Shown"));
    EXPECT_EQ(post->likeNumberText->text(), "4");
}

// Sources are not checked for duplicates: a panel listed twice is simply walked twice.
TEST_F(HomeFeedTest, APanelNamedTwiceGivesEachChildTwice) {
    entry(anna, "26-07-22 Once");
    aggregator->sources = {{anna, ""}, {anna, ""}};
    open();
    EXPECT_EQ(shown(), (Names{"26-07-22 Once", "26-07-22 Once"}));
}

// The placeholder authored in the feed disappears at the first rebuild, so the feed parent must
// not hold content that is meant to stay. The final child count confirms that copies from earlier
// rebuilds do not pile up.
TEST_F(HomeFeedTest, EveryEnableRebuildsSoAPostUnlockedMeanwhileShowsUp) {
    auto later = PostParts::make(*bob, "26-08-01 Later");
    later.post->unlockVariable = "MF.Later";
    entry(feed, "Authored placeholder");
    entry(anna, "26-07-22 First");
    open();
    EXPECT_EQ(shown(), (Names{"26-07-22 First"}));

    variables().setBoolean("MF.Later", true);
    home->setActive(false);
    home->setActive(true);
    frame();
    EXPECT_EQ(shown(), (Names{"26-08-01 Later", "26-07-22 First"}));
    EXPECT_EQ(feed->childCount(), 2u);
}

// The start rebuild runs once in the component's life, so an entry added later stays out even
// after the page is closed and opened again.
TEST_F(HomeFeedTest, WithoutRefreshOnEnableTheFeedIsBuiltOnceAtStart) {
    aggregator->refreshOnEnable = false;
    entry(anna, "Undated");
    open();
    EXPECT_EQ(warnings(undatedWarning("Undated")), 1u);
    entry(anna, "26-07-22 Added later");
    home->setActive(false);
    home->setActive(true);
    frame();
    EXPECT_EQ(shown(), (Names{"Undated"}));
}

TEST_F(HomeFeedTest, MissingReferencesAreReportedAndTheRestGoesOn) {
    entry(bob, "26-07-22 Bob");
    aggregator->sources = {{nullptr, ""}, {bob, ""}};
    open();
    EXPECT_EQ(warnings("[HomeFeedAggregator] Empty source entry, skipping it - there's literally "
                       "nothing there."),
              2u);
    EXPECT_EQ(shown(), (Names{"26-07-22 Bob"}));

    // Without a parent the rebuild returns before it clears anything, so the copies already in the
    // feed survive.
    aggregator->feedParent = nullptr;
    log().clear();
    aggregator->Refresh();
    frame();
    EXPECT_EQ(warnings("[HomeFeedAggregator] No feedParent assigned. Nowhere to put anything, so "
                       "doing nothing."),
              1u);
    EXPECT_EQ(shown(), (Names{"26-07-22 Bob"}));
}

// Copies are appended to the very panel being walked, so the walk must rely on the children
// present when it began; otherwise it would meet its own copies and might not end.
TEST_F(HomeFeedTest, ARebuildWalksEachPanelAsItWasWhenItsTurnCame) {
    open();
    aggregator->feedParent = anna;  // a scene error: the feed is one of its own sources
    entry(anna, "26-07-22 A");
    entry(anna, "26-07-23 B");
    aggregator->Refresh();
    // Two children plus one copy of each make 4. The count is taken before the frame ends, while
    // children marked for removal are still attached.
    EXPECT_EQ(anna->childCount(), 4u) << "each child copied once, not the copies again";
    frame();
}

}  // namespace
