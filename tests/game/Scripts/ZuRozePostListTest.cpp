/*
 * Checks which child posts a list on a phone panel turns on or off according to boolean story
 * variables. The fixture builds the panel inactive, so a test can set the variables first and then
 * enable the panel, which is when the list looks at its children. A variable that changes later
 * takes effect only at another enable or an explicit Refresh.
 */
#include "Scripts/ZuRozePostList.h"

#include "PhoneScene.h"
#include "PostParts.h"

namespace {

using engine::Ref;
using engine::SceneObject;
using gametest::PostParts;
namespace ui = engine::ui;

class ZuRozePostListTest : public gametest::PhoneFixture {
protected:
    Ref<SceneObject> panel, header, nested;
    PostParts open, locked, unset;

    ZuRozePostListTest() {
        buildPhone([this](engine::Engine&) {
            auto& o = ui::makePanel(*canvas, {.name = "Posts", .active = false}).object();
            panel = o;
            header = ui::makePanel(o, {.name = "Header", .active = false}).object();
            open = PostParts::make(o, "Open");
            locked = PostParts::make(o, "Locked");
            locked.post->unlockVariable = "MF.Locked";
            unset = PostParts::make(o, "Unset");
            unset.post->unlockVariable = "MF.Never";
            // The group holds its post one level down and the header has no post at all, so both
            // should stay as they are when the list runs.
            auto& group = ui::makePanel(o, {.name = "Group", .active = false}).object();
            nested = PostParts::make(group, "Nested").object;
            o.addComponent<ZuRozePostList>();
        });
        frame();
    }
    // The list evaluates on enable, so the panel has to go through inactive before it is looked at
    // again.
    void reopen() {
        panel->setActive(false);
        panel->setActive(true);
    }
};

TEST_F(ZuRozePostListTest, EachEnableShowsExactlyTheUnlockedPosts) {
    variables().setBoolean("MF.Locked", false);
    panel->setActive(true);
    EXPECT_TRUE(open.object->activeSelf());
    EXPECT_FALSE(locked.object->activeSelf());
    EXPECT_FALSE(unset.object->activeSelf());
    EXPECT_FALSE(header->activeSelf());
    EXPECT_FALSE(nested->activeSelf());

    variables().setBoolean("MF.Locked", true);
    EXPECT_FALSE(locked.object->activeSelf());  // nothing watches the variable
    reopen();
    EXPECT_TRUE(locked.object->activeSelf());
    EXPECT_FALSE(unset.object->activeSelf());

    variables().setBoolean("MF.Locked", false);
    panel->getComponent<ZuRozePostList>()->Refresh();
    EXPECT_FALSE(locked.object->activeSelf());
}

TEST_F(ZuRozePostListTest, AnActivatedPostRebuildsAndOneAlreadyShownIsLeftAlone) {
    open.post->comments = {{"A", "one", ""}};
    panel->setActive(true);
    frame();
    EXPECT_EQ(gametest::liveComments(*open.texts).size(), 1u);
    // The post is already on, so the list's Refresh doesn't rebuild it: the count stays at 1
    // although the post now holds two comments.
    open.post->comments.push_back({"B", "two", ""});
    panel->getComponent<ZuRozePostList>()->Refresh();
    frame();
    EXPECT_EQ(gametest::liveComments(*open.texts).size(), 1u);
}

TEST_F(ZuRozePostListTest, ChildrenWithoutAPostKeepTheirActivation) {
    header->setActive(true);
    reopen();
    panel->setActive(true);
    EXPECT_TRUE(header->activeSelf());
}

}  // namespace
