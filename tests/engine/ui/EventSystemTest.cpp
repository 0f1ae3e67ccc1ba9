/*
 * Checks which object a pointer event reaches and in what order handlers run. Tests build a small
 * tree of graphics, send input and compare click counts or the journal, into which the probes
 * write entries such as "Row.down". The path under test finds the topmost graphic under the
 * pointer, walks up to the nearest object with a fitting handler, remembers it for the press and
 * decides at the release whether a click is due. Positions in at() count from the canvas centre
 * with y upwards. tap() steps a frame itself; raw events need a frame() before the journal is
 * read.
 */
#include <gtest/gtest.h>

#include "UiTestSupport.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Mask.h"

namespace engine::ui {
namespace {

using testing::ClickProbe;
using testing::DragProbe;
using testing::EveryProbe;
using testing::HoverProbe;
using testing::Journal;
using testing::PressProbe;
using testing::ScrollProbe;
using testing::UiTest;

class EventSystemTest : public UiTest {};

TEST_F(EventSystemTest, EventsReachTheNearestHandlerUpTheHierarchy) {
    // Card (click) > Row (press) > Icon (a graphic without handlers)
    auto& card = makeImage(*canvas, {.name = "Card", .size = Vec2{300, 300}});
    card.object().addComponent<ClickProbe>(&journal);
    auto& row = makePanel(card, {.name = "Row", .size = Vec2{200, 100}});
    row.object().addComponent<PressProbe>(&journal);
    makeImage(row, {.name = "Icon", .size = Vec2{50, 50}});

    tap(at(0, 0));
    EXPECT_EQ(journal, (Journal{"Row.down", "Row.up"}))
        << "the press object is the row (it handles down), so the card's click does not fire";

    journal.clear();
    // The row reaches 100 to each side and 50 up and down, the card 150 each way, so this point
    // hits the card alone.
    tap(at(120, 120));  // on the card, outside the row
    EXPECT_EQ(journal, (Journal{"Card.click"}));
}

TEST_F(EventSystemTest, ClickGoesToTheClickHandlerWhenNothingHandlesThePress) {
    auto& card = makeImage(*canvas, {.name = "Card", .size = Vec2{300, 300}});
    auto& probe = card.object().addComponent<ClickProbe>(&journal);
    makeLabel(card, {.name = "Caption", .text = "hello"});
    tap(at(0, 0));
    EXPECT_EQ(journal, (Journal{"Card.click"}));
    EXPECT_EQ(probe.last.pointerId, 0);
    // Nothing handles the press itself, so the object that takes the click becomes the press
    // object.
    EXPECT_EQ(probe.last.pointerPress.get(), &card.object());
    SceneObject* caption = card.object().findChild("Caption");
    EXPECT_EQ(probe.last.rawPointerPress.get(), caption) << "the topmost hit at the press";
    EXPECT_EQ(probe.last.pointerCurrentRaycast.object.get(), caption);
    // The probe's data still names the press object while the event system's does not: whoever
    // needs it after the release must have kept it.
    EXPECT_EQ(events().pointerData(0)->pointerPress.get(), nullptr) << "let go after the release";
}

TEST_F(EventSystemTest, TopmostGraphicWinsAndHidesWhatLiesBeneath) {
    auto& below = makeImage(*canvas, {.name = "Below", .size = Vec2{200, 200}});
    below.object().addComponent<ClickProbe>(&journal);
    auto& above = makeImage(*canvas, {.name = "Above", .size = Vec2{100, 100}});
    // The search for a handler goes to parents only. Above and Below are siblings, so a hit on
    // Above does not fall through to Below.
    tap(at(0, 0));
    EXPECT_TRUE(journal.empty()) << "the later sibling is on top and takes the hit unhandled";

    above.raycastTarget = false;
    tap(at(0, 0));
    EXPECT_EQ(journal, (Journal{"Below.click"}));

    journal.clear();
    above.raycastTarget = true;
    above.object().setAsFirstSibling();
    tap(at(0, 0));
    EXPECT_EQ(journal, (Journal{"Below.click"})) << "moved first, it is drawn under";
}

TEST_F(EventSystemTest, MasksLimitHitsToTheirRectangle) {
    // A viewport 200 high at the centre; a list item sticking out 100 above it, and a
    // background under the viewport that takes what the clipped part does not.
    auto& back = makeImage(*canvas, {.name = "Back", .size = Vec2{540, 960}});
    back.object().addComponent<ClickProbe>(&journal);
    auto& viewport = makePanel(*canvas, {.name = "Viewport", .size = Vec2{300, 200}});
    auto& mask = viewport.object().addComponent<Mask>();
    auto& item =
        makeImage(viewport, {.name = "Item", .anchoredPosition = {0, 100}, .size = Vec2{300, 200}});
    item.object().addComponent<ClickProbe>(&journal);

    // In height the item covers 0 to 200 and the viewport -100 to 100. Both hold the point at 50,
    // but only the item holds the one at 150.
    tap(at(0, 50));
    tap(at(0, 150));
    EXPECT_EQ(journal, (Journal{"Item.click", "Back.click"})) << "clipped away above the viewport";

    journal.clear();
    mask.setEnabled(false);
    tap(at(0, 150));
    EXPECT_EQ(journal, (Journal{"Item.click"}));

    // Nested masks leave their intersection; a mask scrolled out of its parent leaves nothing.
    journal.clear();
    mask.setEnabled(true);
    // Inner reaches from 300 to 500 and shares no height with the viewport's -100 to 100, so the
    // intersection is empty.
    auto& inner = makePanel(
        viewport, {.name = "Inner", .anchoredPosition = {0, 400}, .size = Vec2{300, 200}});
    inner.object().addComponent<Mask>();
    item.object().setParent(&inner.object());
    // Set after the change of parent, as the position is relative to it: the item now lies centred
    // in the inner mask, at 400.
    item.rectTransform().anchoredPosition = {0, 0};
    tap(at(0, 0));
    tap(at(0, 400));
    EXPECT_EQ(journal, (Journal{"Back.click", "Back.click"}));
}

TEST_F(EventSystemTest, DisabledGraphicsAndInactiveObjectsTakeNoHits) {
    auto& back = makeImage(*canvas, {.name = "Back", .size = Vec2{200, 200}});
    back.object().addComponent<ClickProbe>(&journal);
    auto& front = makeImage(*canvas, {.name = "Front", .size = Vec2{200, 200}});
    front.setEnabled(false);
    tap(at(0, 0));
    // Each tap tests one state, so the graphic is enabled again before its object is made
    // inactive.
    front.setEnabled(true);
    front.object().setActive(false);
    tap(at(0, 0));
    EXPECT_EQ(journal, (Journal{"Back.click", "Back.click"}));
}

TEST_F(EventSystemTest, CanvasesStackBySortOrderThenHierarchy) {
    // The names follow the order of creation, not the stacking: Low has the higher sort order and
    // lies on top at first.
    auto& low = makeCanvas(engine, {.name = "Low", .sortOrder = 5});
    auto& high = makeCanvas(engine, {.name = "High", .sortOrder = 1});
    makeImage(low, {.name = "InLow"}).object().addComponent<ClickProbe>(&journal);
    makeImage(high, {.name = "InHigh"}).object().addComponent<ClickProbe>(&journal);
    makeImage(*canvas, {.name = "InFirst"}).object().addComponent<ClickProbe>(&journal);
    tap(at(0, 0));
    EXPECT_EQ(journal, (Journal{"InLow.click"}));

    journal.clear();
    low.sortOrder = 0;
    tap(at(0, 0));
    EXPECT_EQ(journal, (Journal{"InHigh.click"}));

    journal.clear();
    high.sortOrder = 0;
    tap(at(0, 0));
    EXPECT_EQ(journal, (Journal{"InHigh.click"})) << "equal orders: the later root is on top";

    // raycastAll also lists what the topmost graphic hides, from top to bottom across canvases, in
    // the order the taps go by.
    auto hits = events().raycastAll(at(0, 0));
    ASSERT_EQ(hits.size(), 3u);
    EXPECT_EQ(hits[0].object->name(), "InHigh");
    EXPECT_EQ(hits[1].object->name(), "InLow");
    EXPECT_EQ(hits[2].object->name(), "InFirst");
    EXPECT_EQ(hits[2].canvas.get(), canvas);
}

TEST_F(EventSystemTest, ADragOverAButtonNeverClicksIt) {
    int clicks = 0;
    auto& button = makeButton(*canvas, {.name = "Button", .size = Vec2{200, 200}});
    button.onClick.addListener([&] { ++clicks; });
    auto& list = makePanel(*canvas, {.name = "List", .stretch = true});
    list.object().addComponent<DragProbe>(&journal);
    // As a child of the list, the button keeps the press while the walk up from it finds the list
    // for the drag.
    button.object().setParent(&list.object());

    // Pressed on the button, dragged away and back, released on the button.
    events().pointerDown(0, PointerButton::Primary, at(0, 0));
    // 40 units exceed the threshold, so this move gives both begin and drag. Coming back to the
    // press point does not end the drag, and the release over the button gives end but no click.
    events().pointerMove(0, at(0, 40));
    events().pointerMove(0, at(0, 0));
    events().pointerUp(0, PointerButton::Primary, at(0, 0));
    frame();
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(journal, (Journal{"List.begin", "List.drag", "List.drag", "List.end"}));

    // A short wobble under the threshold is still a click.
    journal.clear();
    // 6 across and 6 up are about 8.5 units, below the default threshold, so no drag starts and
    // the press still counts.
    drag(at(0, 0), at(6, 6));
    EXPECT_EQ(clicks, 1);
    EXPECT_TRUE(journal.empty());
}

TEST_F(EventSystemTest, DragThresholdIsMeasuredFromThePressPosition) {
    auto& pad = makeImage(*canvas, {.name = "Pad", .size = Vec2{400, 400}});
    auto& probe = pad.object().addComponent<EveryProbe>(&journal);
    events().dragThreshold = 20.0f;
    events().pointerDown(3, PointerButton::Primary, at(0, 0));
    // The steps of 10, 9 and 1 units are each below 20; the drag starts once the distance from the
    // press reaches exactly 20, so the limit itself counts.
    events().pointerMove(3, at(10, 0));
    events().pointerMove(3, at(19, 0));
    frame();
    EXPECT_EQ(journal, (Journal{"Pad.enter", "Pad.down", "Pad.potential"}));
    events().pointerMove(3, at(20, 0));
    frame();
    EXPECT_EQ(journal.back(), "Pad.drag");
    EXPECT_EQ(journal[journal.size() - 2], "Pad.begin");
    EXPECT_TRUE(probe.last.dragging);
    EXPECT_EQ(probe.last.delta, (Vec2{1, 0})) << "the delta of the move that started the drag";
    EXPECT_EQ(probe.last.pressPosition, at(0, 0));
    events().pointerUp(3, PointerButton::Primary, at(20, 0));
    frame();
    EXPECT_EQ(journal, (Journal{"Pad.enter", "Pad.down", "Pad.potential", "Pad.begin", "Pad.drag",
                                "Pad.up", "Pad.end", "Pad.exit"}))
        << "one object that takes press and drag: up, no click, drag end, then the touch exits";
}

TEST_F(EventSystemTest, ReleaseElsewhereDoesNotClick) {
    int clicks = 0;
    auto& button = makeButton(*canvas, {.name = "Button", .size = Vec2{100, 100}});
    button.onClick.addListener([&] { ++clicks; });
    events().dragThreshold = 1000.0f;  // no drag: only the place of the release counts
    drag(at(0, 0), at(200, 0));
    EXPECT_EQ(clicks, 0);
    drag(at(200, 0), at(0, 0));
    EXPECT_EQ(clicks, 0) << "the press object must be the button";
    // A plain tap shows that the button can still click under the raised threshold.
    tap(at(0, 0));
    EXPECT_EQ(clicks, 1);
}

TEST_F(EventSystemTest, TwoTouchesAtOnceAreIndependent) {
    auto& left = makeImage(*canvas, {.name = "Left", .anchoredPosition = {-150, 0}});
    auto& leftProbe = left.object().addComponent<EveryProbe>(&journal);
    auto& right = makeImage(*canvas, {.name = "Right", .anchoredPosition = {150, 0}});
    auto& rightProbe = right.object().addComponent<EveryProbe>(&journal);

    // Both touches are down at once, so each needs its own press object and drag state. The drag
    // of touch 1 falls between the press and release of touch 0 and must not cost touch 0 its
    // click.
    events().pointerDown(0, PointerButton::Primary, at(-150, 0));
    events().pointerDown(1, PointerButton::Primary, at(150, 0));
    events().pointerMove(1, at(150, 30));  // only touch 1 drags
    events().pointerUp(0, PointerButton::Primary, at(-150, 0));
    events().pointerUp(1, PointerButton::Primary, at(150, 30));
    frame();
    EXPECT_EQ(journal,
              (Journal{"Left.enter", "Left.down", "Left.potential", "Right.enter", "Right.down",
                       "Right.potential", "Right.begin", "Right.drag", "Left.up", "Left.click",
                       "Left.exit", "Right.up", "Right.end", "Right.exit"}));
    EXPECT_EQ(leftProbe.last.pointerId, 0);
    EXPECT_EQ(rightProbe.last.pointerId, 1);
    EXPECT_FALSE(events().isPointerOverObject(0)) << "a touch that went up is over nothing";
}

TEST_F(EventSystemTest, EnterAndExitFollowTheMouseThroughTheHierarchy) {
    auto& button = makeImage(*canvas, {.name = "Button", .size = Vec2{200, 100}});
    button.object().addComponent<HoverProbe>(&journal);
    auto& icon =
        makeImage(button, {.name = "Icon", .anchoredPosition = {50, 0}, .size = Vec2{40, 40}});
    icon.object().addComponent<HoverProbe>(&journal);
    makeImage(*canvas, {.name = "Other", .anchoredPosition = {0, 300}})
        .object()
        .addComponent<HoverProbe>(&journal);
    auto& mouse = events();

    mouse.pointerMove(EventSystem::MousePointerId, at(-50, 0));   // on the button
    mouse.pointerMove(EventSystem::MousePointerId, at(50, 0));    // on its icon
    mouse.pointerMove(EventSystem::MousePointerId, at(-50, 0));   // back on the button
    mouse.pointerMove(EventSystem::MousePointerId, at(0, 300));   // on another object
    mouse.pointerMove(EventSystem::MousePointerId, at(0, -400));  // on the bare canvas
    frame();
    // Entering a child does not leave its parent: between button and icon only the icon's entries
    // appear, and the button exits only with the move to the other object. The five moves share
    // one frame, yet each is handled by itself.
    EXPECT_EQ(journal, (Journal{"Button.enter", "Icon.enter", "Icon.exit", "Button.exit",
                                "Other.enter", "Other.exit"}));
    EXPECT_FALSE(mouse.isPointerOverObject());

    // A still mouse sees what moves under it, once a frame.
    journal.clear();
    // Puts the mouse on the other object and drops the enter entry; what follows must come from
    // frames alone, without a move.
    mouse.pointerMove(EventSystem::MousePointerId, at(0, 300));
    frame();
    journal.clear();
    engine.activeScene().find("Canvas/Other")->setActive(false);
    frame();
    EXPECT_TRUE(journal.empty()) << "an inactive object gets no exit";
    // The path has to find an inactive object too, since the result is used at once.
    engine.activeScene().find("Canvas/Other")->setActive(true);
    frame();
    EXPECT_EQ(journal, (Journal{"Other.enter"}));
}

TEST_F(EventSystemTest, CanvasGroupsBlockHitsAndInteraction) {
    int clicks = 0;
    auto& back = makeImage(*canvas, {.name = "Back", .size = Vec2{300, 300}});
    back.object().addComponent<ClickProbe>(&journal);
    auto& panel = makePanel(*canvas, {.name = "Panel", .size = Vec2{300, 300}});
    auto& button = makeButton(panel, {.name = "Button", .size = Vec2{200, 200}});
    button.onClick.addListener([&] { ++clicks; });

    auto& group = panel.object().addComponent<CanvasGroup>();
    group.interactable = false;
    tap(at(0, 0));
    EXPECT_EQ(clicks, 0);
    EXPECT_TRUE(journal.empty()) << "a non-interactable button still takes the hit";
    // isInteractable() takes the groups into account, interactable() only the button's own switch.
    // If a group wrote to the switch, unlocking the group would lose what the button had been set
    // to.
    EXPECT_FALSE(button.isInteractable());
    EXPECT_TRUE(button.interactable()) << "its own setting is untouched";

    group.blocksRaycasts = false;
    tap(at(0, 0));
    EXPECT_EQ(journal, (Journal{"Back.click"}));

    // The outer group still refuses both hits and interaction; the click shows that the inner one
    // cuts off both.
    auto& inner = button.object().addComponent<CanvasGroup>();
    inner.ignoreParentGroups = true;
    tap(at(0, 0));
    EXPECT_EQ(clicks, 1) << "the inner group ignores the blocking one above";
}

TEST_F(EventSystemTest, MouseButtonsScrollAndIds) {
    auto& pad = makeImage(*canvas, {.name = "Pad", .size = Vec2{300, 300}});
    auto& probe = pad.object().addComponent<EveryProbe>(&journal);
    auto& scroller = pad.object().addComponent<ScrollProbe>(&journal);
    events().pointerDown(EventSystem::MousePointerId, PointerButton::Right, at(0, 0));
    events().pointerUp(EventSystem::MousePointerId, PointerButton::Right, at(0, 0));
    frame();
    // The event was sent with MousePointerId, yet the right button is reported under an id of its
    // own.
    EXPECT_EQ(probe.last.pointerId, -2);
    EXPECT_EQ(probe.last.button, PointerButton::Right);
    // The event system sends clicks for the right button too; ignoring them is left to controls
    // such as the button. No exit follows, since a mouse, unlike a touch, stays over the object
    // after the release.
    EXPECT_EQ(journal, (Journal{"Pad.enter", "Pad.down", "Pad.potential", "Pad.up", "Pad.click"}));

    journal.clear();
    events().scroll(at(10, 0), {0, 120});
    frame();
    EXPECT_EQ(journal, (Journal{"Pad.scroll", "Pad.scroll"})) << "both handlers on the object";
    EXPECT_EQ(scroller.last.scrollDelta, (Vec2{0, 120}));
    EXPECT_EQ(scroller.last.pointerId, -1);
    EXPECT_EQ(scroller.last.position, at(10, 0));
    EXPECT_EQ(events().pointerData(-1)->scrollDelta, (Vec2{})) << "only during the scroll";
}

TEST_F(EventSystemTest, ClickCountsPressesInQuickSuccession) {
    auto& pad = makeImage(*canvas, {.name = "Pad"});
    auto& probe = pad.object().addComponent<ClickProbe>(&journal);
    tap(at(0, 0));
    tap(at(0, 0));
    EXPECT_EQ(probe.last.clickCount, 2);
    // The two taps above follow each other closely and count as one series; half a second more
    // starts again at 1.
    engine.step(0.5);
    tap(at(0, 0));
    EXPECT_EQ(probe.last.clickCount, 1);
}

TEST_F(EventSystemTest, HandlersRunInTheInputPhaseAndErrorsAreLogged) {
    // Notes its click and its update, so the journal shows which comes first, and throws to test
    // that a failing handler does not stop the next.
    struct Throwing : Component, PointerClickHandler {
        PHONESTORY_COMPONENT(Throwing)
    public:
        Journal* journal = nullptr;
        void onUpdate() override { journal->push_back("update"); }
        void onPointerClick(PointerEventData&) override {
            journal->push_back("click");
            throw NullReferenceError("boom");
        }
    };
    auto& pad = makeImage(*canvas, {.name = "Pad"});
    pad.object().addComponent<Throwing>().journal = &journal;
    // Sits on the same object behind the throwing handler: its entry shows that an exception ends
    // one handler's call, not the whole event.
    pad.object().addComponent<ClickProbe>(&journal);
    frame();
    journal.clear();
    tap(at(0, 0));
    EXPECT_EQ(journal, (Journal{"click", "Pad.click", "update"}));
    EXPECT_TRUE(
        engine.log().contains(LogLevel::Error, "NullReferenceError: boom in onPointerClick"));
}

TEST_F(EventSystemTest, ObjectsDestroyedMidPressAreLetGo) {
    auto& pad = makeImage(*canvas, {.name = "Pad"});
    pad.object().addComponent<EveryProbe>(&journal);
    events().pointerDown(0, PointerButton::Primary, at(0, 0));
    frame();
    pad.object().destroy();
    frame();
    // 50 units would start a drag, and the release would add up, end and exit. With the object
    // gone none of them may be sent, so the three entries from before stay alone.
    events().pointerMove(0, at(0, 50));
    events().pointerUp(0, PointerButton::Primary, at(0, 50));
    frame();
    EXPECT_EQ(journal, (Journal{"Pad.enter", "Pad.down", "Pad.potential"}));
}

}  // namespace
}  // namespace engine::ui
