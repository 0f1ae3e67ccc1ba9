/*
 * Drives UI controls and the keyboard with simulated input and checks the values, colours and
 * callbacks that result. Listeners collect what they are told and the whole sequence is compared,
 * so a surplus notification fails just as a missing one does. Positions given to at() count from
 * the centre of the canvas with y upwards. tap() steps a frame itself, while raw pointer events
 * need a frame() before the outcome is read.
 */
#include <gtest/gtest.h>

#include "UiTestSupport.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Keyboard.h"
#include "engine/ui/TextChangeNotifier.h"

namespace engine::ui {
namespace {

using testing::Journal;
using testing::UiTest;

class ControlInputTest : public UiTest {};

TEST_F(ControlInputTest, ButtonsClickOnlyWhileInteractableWithThePrimaryButton) {
    int clicks = 0;
    auto& button = makeButton(*canvas, {.text = "OK"});
    button.onClick.addListener([&] { ++clicks; });
    tap(at(0, 0));
    tap(at(0, 0), 1);
    EXPECT_EQ(clicks, 2) << "taps of any touch, the label child included";
    events().pointerDown(EventSystem::MousePointerId, PointerButton::Right, at(0, 0));
    events().pointerUp(EventSystem::MousePointerId, PointerButton::Right, at(0, 0));
    frame();
    EXPECT_EQ(clicks, 2) << "no click with the right button";
    button.setInteractable(false);
    tap(at(0, 0));
    // Made interactable again first, so that the next tap is stopped by setEnabled alone.
    button.setInteractable(true);
    button.setEnabled(false);
    tap(at(0, 0));
    EXPECT_EQ(clicks, 2);
    button.onClick.invoke();
    EXPECT_EQ(clicks, 3) << "invoking the event directly ignores the button's state";
}

TEST_F(ControlInputTest, ColourTintFollowsTheStateAndNoneLeavesTheGraphicAlone) {
    auto& button = makeButton(*canvas, {});
    button.colors.highlightedColor = {0, 1, 0, 1};
    button.colors.pressedColor = {0, 0, 1, 1};
    button.colors.disabledColor = {1, 0, 0, 1};
    Graphic& target = *button.targetGraphic;
    auto& mouse = events();
    mouse.pointerMove(EventSystem::MousePointerId, at(0, 0));
    frame();
    EXPECT_EQ(target.tint(), (Color{0, 1, 0, 1}));
    EXPECT_EQ(button.currentSelectionState(), SelectionState::Highlighted);
    mouse.pointerDown(EventSystem::MousePointerId, PointerButton::Primary, at(0, 0));
    frame();
    EXPECT_EQ(target.tint(), (Color{0, 0, 1, 1}));
    mouse.pointerUp(EventSystem::MousePointerId, PointerButton::Primary, at(0, 0));
    // The mouse also leaves the button, so neither press nor hover remains and the tint returns to
    // white.
    mouse.pointerMove(EventSystem::MousePointerId, at(0, 300));
    frame();
    EXPECT_EQ(target.tint(), Color::white());

    button.object().addComponent<CanvasGroup>().interactable = false;
    frame();
    EXPECT_EQ(target.tint(), (Color{1, 0, 0, 1})) << "a group's lock shows by the next frame";
    // The group still locks the button, yet without a transition the disabled red must go instead
    // of staying behind.
    button.transition = Transition::None;
    frame();
    EXPECT_EQ(target.tint(), Color::white());
    EXPECT_EQ(target.color, Color::white()) << "the graphic's own colour is never written";
}

TEST_F(ControlInputTest, ToggleFlipsOnClickAndShowsItsMark) {
    auto& toggle = makeToggle(*canvas, {.size = Vec2{60, 60}});
    std::vector<bool> seen;
    toggle.onValueChanged.addListener([&](bool on) { seen.push_back(on); });
    EXPECT_FALSE(toggle.graphic->enabled());
    tap(at(0, 0));
    EXPECT_TRUE(toggle.isOn());
    EXPECT_TRUE(toggle.graphic->enabled());
    tap(at(0, 0));
    EXPECT_EQ(seen, (std::vector<bool>{true, false}));
}

TEST_F(ControlInputTest, SliderFollowsThePressAndTheDragAtOnce) {
    auto& slider = makeSlider(
        *canvas, {.size = Vec2{200, 20}, .minValue = 0, .maxValue = 10, .wholeNumbers = true});
    std::vector<float> seen;
    slider.onValueChanged.addListener([&](float v) { seen.push_back(v); });
    // The handle's centre travels 180 units, from -90 to 90: it stays on the track.
    events().pointerDown(0, PointerButton::Primary, at(-41, 0));  // 0.27 along
    // The press gives (-41 + 90) / 180 = 0.27, times 10 is 2.7, rounded to 3. This move gives 2.8,
    // again 3, so nothing is announced.
    events().pointerMove(0, at(-39, 0));                          // under the threshold
    // (60 + 90) / 180 = 0.83 gives 8. The 30 units upwards leave the slider but do not end the
    // drag.
    events().pointerMove(0, at(60, 30));                          // off the slider, still dragging
    events().pointerMove(0, at(500, 0));                          // past the end
    events().pointerUp(0, PointerButton::Primary, at(500, 0));
    frame();
    EXPECT_EQ(seen, (std::vector<float>{3, 8, 10}));
}

TEST_F(ControlInputTest, TheSliderHandleEndsFlushWithTheTrackAtBothEnds) {
    auto& slider = makeSlider(*canvas, {.size = Vec2{200, 20}});
    const Rect track = slider.object().getComponent<RectTransform>()->screenRect();
    for (float value : {0.0f, 1.0f}) {
        slider.setValue(value);
        const Rect handle = slider.handleRect->screenRect();
        // At 0 the left edges must meet, at 1 the right ones; a handle centred on the track's ends
        // would stick out by half its width.
        EXPECT_FLOAT_EQ(value == 0.0f ? handle.xMin() : handle.xMax(),
                        value == 0.0f ? track.xMin() : track.xMax())
            << "at " << value;
    }
}

TEST_F(ControlInputTest, DropdownOpensAListAndAPickSelects) {
    auto& dropdown = makeDropdown(*canvas, {.size = Vec2{200, 40}, .options = {"en", "de", "sr"}});
    std::vector<int> seen;
    dropdown.onValueChanged.addListener([&](int i) { seen.push_back(i); });
    tap(at(0, 0));
    ASSERT_TRUE(dropdown.isExpanded());
    // Items hang below the dropdown, 40 units each: "sr" is the third.
    tap(at(0, -20 - 40 * 2 - 20));
    // The tap at -120 hits the middle of the third item, which spans -100 to -140: half the
    // dropdown is 20 high and two items take 80.
    EXPECT_FALSE(dropdown.isExpanded());
    EXPECT_EQ(dropdown.value(), 2);
    EXPECT_EQ(dropdown.captionText->text(), "sr");
    tap(at(0, 0));
    ASSERT_TRUE(dropdown.isExpanded());
    tap(at(0, 400));  // the blocker
    EXPECT_FALSE(dropdown.isExpanded());
    EXPECT_EQ(seen, (std::vector<int>{2}));
    // The list's object may outlive the closing until the next frame, so the search waits for one.
    frame();
    EXPECT_EQ(canvas->object().findChild("Dropdown List"), nullptr);
}

TEST_F(ControlInputTest, LabelsAnnounceTextChanges) {
    auto& label = makeLabel(*canvas, {.text = "start"});
    std::vector<std::string> seen;
    // The cast to Label is unchecked; it holds because the label is the only graphic whose text
    // changes here.
    auto connection = TextChangeNotifier::of(engine).connect([&](Graphic& changed) {
        seen.push_back(changed.object().name() + ":" + static_cast<Label&>(changed).text());
    });
    // Connected between two others, so that its exception shows whether later listeners are still
    // called.
    auto failing = TextChangeNotifier::of(engine).connect(
        [](Graphic&) { throw std::runtime_error("listener failed"); });
    auto last = TextChangeNotifier::of(engine).connect(
        [&](Graphic&) { seen.push_back("after the failing one"); });
    // Setting the text a label already has stays silent, so only two of the four calls announce
    // anything.
    label.setText("start");
    label.setText("next");
    label.setText("next");
    failing.disconnect();
    label.setText("");
    EXPECT_EQ(seen, (std::vector<std::string>{"Label:next", "after the failing one",
                                              "Label:", "after the failing one"}));
    EXPECT_EQ(engine.log().count(LogLevel::Error), 1u);
    EXPECT_TRUE(engine.log().contains("listener failed in a UI listener on 'Canvas/Label'"));
    EXPECT_EQ(TextChangeNotifier::of(engine).listenerCount(), 2u);
}

TEST_F(ControlInputTest, KeyboardTellsWhichKeysWentDownThisFrame) {
    auto& keys = Keyboard::of(engine);
    // Writes one entry per update: pressed or a dash, then down, then released. Pressed and
    // released hold for a single frame, so they must be read in each one.
    struct Watcher : Component {
        PHONESTORY_COMPONENT(Watcher)
    public:
        Journal* journal = nullptr;
        void onUpdate() override {
            auto& k = Keyboard::of(engine());
            journal->push_back(std::string(k.wasPressed(Key::Escape) ? "pressed" : "-") +
                               (k.isDown(Key::Escape) ? " down" : "") +
                               (k.wasReleased(Key::Escape) ? " released" : ""));
        }
    };
    engine.createObject("Watcher").addComponent<Watcher>().journal = &journal;
    keys.keyDown(Key::Escape);
    frame();
    keys.keyDown(Key::Escape);  // repeated while held
    frame();
    keys.keyUp(Key::Escape);
    frame();
    keys.keyDown(Key::Escape);
    // Down and up before the same frame: the key is no longer down at the update, yet both changes
    // must be seen or a quick tap would be lost.
    keys.keyUp(Key::Escape);
    frame();
    EXPECT_EQ(journal, (Journal{"pressed down", "- down", "- released", "pressed released"}));
    EXPECT_EQ(static_cast<int>(Key::Escape), 27);
}

}  // namespace
}  // namespace engine::ui
