/*
 * Tests one post: its unlock check, its like button with the count, and the comment copies it
 * builds from a template. The state that lasts lives in the engine's variables, where the like is
 * stored under a name derived from the object's name and the story chapter decides which comments
 * appear. Enabling the post or calling Refresh turns this state into what is displayed, so tests
 * change variables or fields first and refresh afterwards. A tap on a heart goes the other way,
 * writing the variable and updating the display at once.
 */
#include "Scripts/ZuRozePost.h"

#include <optional>

#include "PhoneScene.h"
#include "PostParts.h"

namespace {

using engine::Ref;
using engine::SceneObject;
using gametest::liveComments;
using gametest::PostParts;
using gametest::tap;
using Comments = std::vector<std::pair<std::string, std::string>>;

class ZuRozePostTest : public gametest::PhoneFixture {
protected:
    PostParts p;

    ZuRozePostTest() {
        buildPhone(
            [this](engine::Engine&) { p = PostParts::make(canvas->object(), "26-07-22 Post01"); });
        frame();
        // Drops whatever was logged while the phone was built, so a test that expects an empty log
        // sees only its own entries.
        log().clear();
    }

    void show() {
        p.object->setActive(true);
        frame();
    }
    bool heartShown() const { return p.heart->activeSelf(); }
    bool filledShown() const { return p.filled->activeSelf(); }
};

TEST_F(ZuRozePostTest, UnlockIsTheNamedBooleanVariableAndAnEmptyNameAlwaysUnlocks) {
    variables().setBoolean("MF.On", true);
    variables().setBoolean("MF.Off", false);
    variables().setText("MF.Word", "tRUE");
    variables().setNumber("MF.One", 1);
    struct Case {
        const char* variable;
        bool unlocked;
    };
    // Only a truly empty name unlocks without a lookup. Two spaces count as the name of a variable
    // that was never set, so that post stays locked. Text reading true in any letter case counts
    // as true, while the number 1 does not.
    const Case cases[] = {{"", true},          {"MF.On", true},   {"MF.Off", false},
                          {"MF.Unset", false}, {"MF.Word", true}, {"MF.One", false},
                          {"  ", false}};
    for (const auto& c : cases) {
        p.post->unlockVariable = c.variable;
        EXPECT_EQ(p.post->IsUnlocked(), c.unlocked) << "'" << c.variable << "'";
    }
}

TEST_F(ZuRozePostTest, EachTapOnTheShownHeartFlipsTheLikeVariableAndTheDisplay) {
    p.post->likes = 12;
    show();
    const std::string variable = "MF.Liked.26-07-22 Post01";
    EXPECT_EQ(p.post->LikedVariable(), variable);
    EXPECT_EQ(p.count->text(), "12");
    EXPECT_TRUE(heartShown());
    EXPECT_FALSE(filledShown());

    tap(p.heart);
    EXPECT_TRUE(variables().getBoolean(variable));
    EXPECT_EQ(p.count->text(), "13");
    EXPECT_FALSE(heartShown());
    EXPECT_TRUE(filledShown());

    // The outlined and the filled heart are separate buttons and only one is active at a time, so
    // the second tap has to go to the filled one.
    tap(p.filled);
    // Taking a like back stores false and keeps the variable, so its existence alone doesn't mean
    // the post is liked.
    EXPECT_TRUE(variables().exists(variable));
    EXPECT_FALSE(variables().getBoolean(variable));
    EXPECT_EQ(p.count->text(), "12");
    EXPECT_TRUE(heartShown());
    EXPECT_FALSE(filledShown());
}

TEST_F(ZuRozePostTest, TheCountShowsTheSignAndALikeOnTheLargestCountDoesNotWrap) {
    struct Case {
        int likes;
        bool liked;
        const char* shown;
    };
    // A like adds one to the authored number, so -3 becomes -2. With 2147483647 the sum is
    // 2147483648, which no longer fits a 32-bit int and must be computed in a wider type.
    const Case cases[] = {
        {-3, false, "-3"}, {-3, true, "-2"}, {0, true, "1"}, {2147483647, true, "2147483648"}};
    for (const auto& c : cases) {
        variables().setBoolean("MF.Liked.26-07-22 Post01", c.liked);
        p.post->likes = c.likes;
        p.post->Refresh();
        EXPECT_EQ(p.count->text(), c.shown) << c.likes << " liked " << c.liked;
    }
}

// The suffix is removed with its leading space and wherever it stands: "Post (Clone)01" gives
// "Post01". Without the space, "Post(Clone)" is kept whole. Two objects whose names differ only by
// such suffixes therefore share one like.
TEST_F(ZuRozePostTest, TheLikeVariableIgnoresEveryCloneSuffixOfTheName) {
    p.object->setName("Post01 (Clone) (Clone)");
    EXPECT_EQ(p.post->LikedVariable(), "MF.Liked.Post01");
    p.object->setName("Post (Clone)01");
    EXPECT_EQ(p.post->LikedVariable(), "MF.Liked.Post01");
    p.object->setName("Post(Clone)");
    EXPECT_EQ(p.post->LikedVariable(), "MF.Liked.Post(Clone)");
}

TEST_F(ZuRozePostTest, ACommentShowsOnceTheChapterReachesIt) {
    struct Case {
        std::optional<double> storyChapter;
        const char* commentChapter;
        bool shown;
        bool warns;
    };
    // An unset story chapter counts as 0, so "0" and "-1" show but "0.1" waits. Blanks around the
    // number are ignored, including the no-break and wide Unicode ones. A single comma is a
    // decimal point: "14,3" is 14.3 and not 143, which would be hidden. "1e40" is a readable
    // number and just lies far ahead, so it hides without a warning. Text that is no number shows
    // the comment and warns, so a typing slip can't make a comment vanish.
    const Case cases[] = {
        {std::nullopt, "", true, false},
        {std::nullopt, "  \t", true, false},
        {std::nullopt, "\u00A0\u3000", true, false},
        {std::nullopt, "0", true, false},
        {std::nullopt, "-1", true, false},
        {std::nullopt, "0.1", false, false},
        {14.3, "14.3", true, false},
        {14.3, " 14.3 ", true, false},
        {14.3, "14,3", true, false},
        {14.3, "\u00A014.3\u2003", true, false},
        {14.3, "\u200314.4\u00A0", false, false},
        {14.3, "14.4", false, false},
        {14.3, "1e1", true, false},
        {14.3, "+.5E+1", true, false},
        {14.3, "15.", false, false},
        {14.3, "1e40", false, false},
        {14.3, "1,000.5", true, true},
        {14.3, "soon", true, true},
        {14.3, "1 000", true, true},
        {14.3, "$3", true, true},
        {14.3, "(3)", true, true},
        {14.3, "1e", true, true},
        {14.3, ".", true, true},
    };
    show();
    for (const auto& c : cases) {
        if (c.storyChapter) {
            variables().setNumber("Chapter", *c.storyChapter);
        } else {
            variables().remove("Chapter");
        }
        p.post->comments = {{"Ana", "hi", c.commentChapter}};
        log().clear();
        p.post->Refresh();
        // Counted before the next frame runs, so a copy that this Refresh has just replaced must
        // not count as live. Otherwise two shown cases in a row would give 2.
        EXPECT_EQ(liveComments(*p.texts).size(), c.shown ? 1u : 0u)
            << "'" << c.commentChapter << "'";
        const std::string warning = std::string("[ZuRozePost] Can't read chapter '") +
                                    c.commentChapter + "' on a comment by Ana, showing it anyway.";
        EXPECT_EQ(log().contains(engine::LogLevel::Warning, warning), c.warns) << c.commentChapter;
        frame();
    }
}

TEST_F(ZuRozePostTest, VisibleCommentsAreNumberedFromOneInListOrder) {
    variables().setNumber("Chapter", 5);
    // At chapter 5 the first comment, due at 20, is hidden and uses up no number, so the second
    // one becomes MF_Comment_1.
    p.post->comments = {{"A", "first", "20"}, {"B", "second", ""}, {"C", "third\nline", "3"}};
    show();
    EXPECT_EQ(liveComments(*p.texts), (Comments{{"MF_Comment_1", "<b>B:</b> second"},
                                                {"MF_Comment_2", "<b>C:</b> third\nline"}}));
    const auto& first = *p.texts->findChild("MF_Comment_1");
    EXPECT_TRUE(first.activeSelf());
    EXPECT_EQ(first.siblingIndex(), 1);  // after the template
    EXPECT_FALSE(p.commentTemplate->activeSelf());
}

TEST_F(ZuRozePostTest, FormatCommentKeepsTheBoldPartForAnEmptyName) {
    EXPECT_EQ(ZuRozePost::FormatComment({"", "body", ""}), "<b>:</b> body");
    // The space after the bold part stays even when there is no body.
    EXPECT_EQ(ZuRozePost::FormatComment({"Mia", "", ""}), "<b>Mia:</b> ");
}

TEST_F(ZuRozePostTest, EveryRebuildReplacesPrefixedChildrenAndKeepsTheOthers) {
    auto& header = engine.createObject("Header", p.texts.get());
    // This child wasn't made by the post, but its name starts with the prefix of the copies, and
    // the name alone decides what a rebuild removes. Objects meant to stay under this parent need
    // another name.
    auto& authored = engine.createObject("MF_Comment_authored", p.texts.get());
    p.post->comments = {{"A", "one", ""}, {"B", "two", ""}};
    p.object->setActive(true);
    p.object->setActive(false);
    // The second enable rebuilds before a frame has passed since the first, and the copies of the
    // first must not remain beside the new ones.
    p.object->setActive(true);  // two enables in one frame
    frame();
    EXPECT_EQ(liveComments(*p.texts),
              (Comments{{"MF_Comment_1", "<b>A:</b> one"}, {"MF_Comment_2", "<b>B:</b> two"}}));
    EXPECT_EQ(p.texts->childCount(), 4u);  // template, header and the two copies
    EXPECT_EQ(p.texts->child(1).name(), header.name());
    (void)authored;

    p.post->comments.pop_back();
    p.post->Refresh();
    frame();
    EXPECT_EQ(liveComments(*p.texts), (Comments{{"MF_Comment_1", "<b>A:</b> one"}}));
}

TEST_F(ZuRozePostTest, AMissingTemplateOrParentLeavesTheOldCopies) {
    p.post->comments = {{"A", "one", ""}};
    show();
    p.post->comments = {{"A", "one", ""}, {"B", "two", ""}};
    // Without a template the rebuild stops before it removes anything. The one old copy stays
    // although the list now holds two comments, and nothing is logged.
    p.post->commentTemplate = nullptr;
    p.post->Refresh();
    frame();
    EXPECT_EQ(liveComments(*p.texts).size(), 1u);
    EXPECT_TRUE(log().entries().empty());
}

TEST_F(ZuRozePostTest, ACopyWithoutALabelKeepsTheTemplateText) {
    // A template with no label under it is still copied; only the step that writes the text is
    // skipped, so the copy ends up with no children, like its source.
    auto& bare = engine.createObject("Bare", p.texts.get());
    bare.setActive(false);
    p.post->commentTemplate = bare;
    p.post->comments = {{"A", "one", ""}};
    show();
    ASSERT_NE(p.texts->findChild("MF_Comment_1"), nullptr);
    EXPECT_EQ(p.texts->findChild("MF_Comment_1")->childCount(), 0u);
}

TEST_F(ZuRozePostTest, MissingPiecesAreSkippedAndTheOthersUpdated) {
    p.count->object().destroy();
    // Lets the removal of the count label take effect before the post is first enabled. The tap
    // must then still swap the hearts with no label to write to.
    frame();
    show();
    tap(p.heart);
    EXPECT_TRUE(filledShown());
    EXPECT_FALSE(heartShown());
    EXPECT_EQ(log().count(engine::LogLevel::Error), 0u);
}

TEST_F(ZuRozePostTest, HeartsMissingAtTheFirstHookAreNeverHooked) {
    auto parts = PostParts::make(canvas->object(), "Late");
    auto heart = parts.post->likeButton;
    parts.post->likeButton = nullptr;
    parts.post->likeButtonFilled = nullptr;
    parts.object->setActive(true);
    // The buttons are hooked once, at the first enable, when both fields were still null. Setting
    // one afterwards and enabling again adds no hook, so the tap leaves the variable unset, which
    // reads as false. Code that fills these fields has to do so before the first enable.
    parts.post->likeButton = heart;
    parts.object->setActive(false);
    parts.object->setActive(true);
    tap(heart);
    EXPECT_FALSE(variables().getBoolean(parts.post->LikedVariable()));
}

TEST_F(ZuRozePostTest, ACopyHooksItsOwnHeartsAndSharesTheLikeOfItsSource) {
    show();
    // The copy gets the name of its source, and the like variable is derived from that name, so
    // both posts read and write the same like.
    auto& copy = engine.instantiate(*p.object, &canvas->object(), p.object->name());
    copy.setActive(true);
    auto* copied = copy.getComponent<ZuRozePost>();
    ASSERT_NE(copied, nullptr);
    // The copy must refer to the heart in its own tree; if it still pointed at the source's
    // button, a tap would land on the wrong post.
    ASSERT_NE(copied->likeButton.get(), p.heart.get());
    tap(copied->likeButton);
    EXPECT_TRUE(variables().getBoolean("MF.Liked.26-07-22 Post01"));
    EXPECT_TRUE(copied->likeButtonFilled->activeSelf());
    EXPECT_TRUE(heartShown());  // the source shows it at its next refresh
    p.post->Refresh();
    EXPECT_TRUE(filledShown());
}

}  // namespace
