/*
 * Checks what sliders, toggles and dropdowns do when code sets them, without any pointer input. A
 * set value is first brought into range, then compared with the current one, and listeners are
 * called only if it differs. No test steps a frame, so values, captions, anchors and listener
 * calls must all be up to date when the setter returns.
 */
#include <gtest/gtest.h>

#include "UiTestSupport.h"

namespace engine::ui {
namespace {

using testing::Journal;
using testing::UiTest;

class ControlValueTest : public UiTest {};

TEST_F(ControlValueTest, SettingFromCodeRaisesOnlyOnChange) {
    auto& slider = makeSlider(*canvas, {.value = 0.3f});
    auto& toggle = makeToggle(*canvas, {.isOn = true});
    auto& dropdown = makeDropdown(*canvas, {.options = {"en", "de", "sr"}, .value = 2});
    slider.onValueChanged.addListener(
        [&](float v) { journal.push_back("slider " + std::to_string(v)); });
    toggle.onValueChanged.addListener([&](bool on) { journal.push_back(on ? "on" : "off"); });
    dropdown.onValueChanged.addListener(
        [&](int i) { journal.push_back("pick " + std::to_string(i)); });

    slider.setValue(0.3f);
    toggle.setIsOn(true);
    dropdown.setValue(2);
    EXPECT_TRUE(journal.empty()) << "made values are shown values; setting them again is no change";

    slider.setValue(1.0f);
    toggle.setIsOn(false);
    dropdown.setValue(0);
    // The silent setters change all three values again, but the journal must keep just the three
    // entries from the sets before.
    slider.setValueWithoutNotify(0.5f);
    toggle.setIsOnWithoutNotify(true);
    dropdown.setValueWithoutNotify(1);
    EXPECT_EQ(journal, (Journal{"slider 1.000000", "off", "pick 0"}));
    EXPECT_FLOAT_EQ(slider.value(), 0.5f);
    EXPECT_TRUE(toggle.isOn());
    EXPECT_EQ(dropdown.value(), 1);
    EXPECT_EQ(dropdown.captionText->text(), "de") << "a silent set still shows the option";
}

TEST_F(ControlValueTest, ListenersRunNestedInsideTheSetter) {
    // As a settings screen does it: the speed slider's handler switches a toggle off, whose
    // listener runs before the slider's handler goes on.
    auto& speed = makeSlider(*canvas, {.name = "Speed"});
    auto& fast = makeToggle(*canvas, {.name = "Fast", .isOn = true});
    fast.onValueChanged.addListener(
        [&](bool on) { journal.push_back(on ? "fast on" : "fast off"); });
    speed.onValueChanged.addListener([&](float) {
        journal.push_back("speed begins");
        fast.setIsOn(false);
        journal.push_back("speed ends");
    });
    journal.push_back("before");
    // The handler is called inside setValue, so its entries fall between "before" and "after" with
    // no frame needed.
    speed.setValue(0.6f);
    journal.push_back("after");
    EXPECT_EQ(journal, (Journal{"before", "speed begins", "fast off", "speed ends", "after"}));
}

TEST_F(ControlValueTest, SliderClampsRoundsAndReclampsWhenTheRangeChanges) {
    auto& slider = makeSlider(*canvas, {.minValue = 0, .maxValue = 2, .value = 1});
    std::vector<float> seen;
    slider.onValueChanged.addListener([&](float v) { seen.push_back(v); });
    struct Case {
        float set;
        float expected;
    };
    // The order matters: each case must differ from the value before it to be seen by the
    // listener. The value goes 1, 2, 0, 1.3, 0; not-a-number falls back to the minimum, which
    // would raise nothing if it followed the -1 case.
    for (const Case c :
         {Case{5.0f, 2.0f}, Case{-1.0f, 0.0f}, Case{1.3f, 1.3f}, Case{std::nanf(""), 0.0f}}) {
        slider.setValue(c.set);
        EXPECT_FLOAT_EQ(slider.value(), c.expected) << "set " << c.set;
    }
    EXPECT_EQ(seen, (std::vector<float>{2.0f, 0.0f, 1.3f, 0.0f}));

    seen.clear();
    slider.setValue(1.3f);
    // Changing a rule applies it to the present value at once and notifies: 1.3 becomes 1.
    // Lowering the maximum to 0.5 then leaves 0 as the only whole number in range.
    slider.setWholeNumbers(true);
    EXPECT_FLOAT_EQ(slider.value(), 1.0f);
    slider.setMaxValue(0.5f);
    EXPECT_FLOAT_EQ(slider.value(), 0.0f) << "0.5 rounded to a whole number";
    EXPECT_EQ(seen, (std::vector<float>{1.3f, 1.0f, 0.0f}));
    EXPECT_FLOAT_EQ(slider.normalizedValue(), 0.0f);
}

TEST_F(ControlValueTest, SliderShowsItsValueOnFillAndHandle) {
    auto& slider = makeSlider(*canvas, {.minValue = 10, .maxValue = 20, .value = 12.5f});
    // The anchors carry the normalized value: (12.5 - 10) / (20 - 10) = 0.25.
    EXPECT_FLOAT_EQ(slider.fillRect->anchorMax.x, 0.25f);
    EXPECT_FLOAT_EQ(slider.handleRect->anchorMin.x, 0.25f);
    slider.direction = SliderDirection::TopToBottom;
    slider.setNormalizedValue(0.75f);
    EXPECT_FLOAT_EQ(slider.value(), 17.5f);
    // From top to bottom the fill hangs from the upper edge, so its lower anchor is 1 - 0.75 =
    // 0.25 and its upper one stays at 1.
    EXPECT_FLOAT_EQ(slider.fillRect->anchorMin.y, 0.25f);
    EXPECT_FLOAT_EQ(slider.fillRect->anchorMax.y, 1.0f);
}

TEST_F(ControlValueTest, DropdownClampsToItsOptionsAndRefreshesTheCaption) {
    auto& dropdown = makeDropdown(*canvas, {.options = {"a", "b", "c", "d", "e", "f", "g"}});
    std::vector<int> seen;
    dropdown.onValueChanged.addListener([&](int i) { seen.push_back(i); });
    dropdown.setValue(6);
    dropdown.setValue(42);
    dropdown.setValue(-3);
    // Seven options make 6 the last index. 42 is clamped to 6, which is no change, and -3 is
    // clamped to 0.
    EXPECT_EQ(seen, (std::vector<int>{6, 0}));
    EXPECT_EQ(dropdown.captionText->text(), "a");

    // Editing an option in place does not update the caption; refreshShownValue must be called
    // afterwards.
    dropdown.options[0].text = "renamed";
    EXPECT_EQ(dropdown.captionText->text(), "a");
    dropdown.refreshShownValue();
    EXPECT_EQ(dropdown.captionText->text(), "renamed");

    dropdown.clearOptions();
    dropdown.setValue(3);
    EXPECT_EQ(dropdown.value(), 0) << "a set without options is ignored";
    EXPECT_EQ(dropdown.captionText->text(), "");
    // Neither clearing the options nor the ignored set has called the listener.
    EXPECT_EQ(seen.size(), 2u);
}

}  // namespace
}  // namespace engine::ui
