/*
 * Tests small input helpers: a component that presses its button when a key goes down, one that
 * turns pointer enter and exit into events, and one that logs clicks. Input is fed to the engine's
 * keyboard or event system and a frame is run, after which the tests read counters, recorded event
 * names or log entries. Every test has to build its scene before sending input.
 */
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "GameFixture.h"
#include "Scripts/HoverEvents.h"
#include "Scripts/SmartKeyboardButton.h"
#include "Scripts/TMP_ClickTest.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Keyboard.h"
#include "engine/ui/UiBuilder.h"

namespace {

using engine::LogLevel;
namespace ui = engine::ui;
using ui::Key;

/// A 540 × 960 screen with a root canvas of that size, so screen and canvas units agree.
class HelpersFixture : public gametest::GameFixture {
protected:
    HelpersFixture() { engine.application().setScreenSize(540, 960); }

    ui::Keyboard& keys() { return ui::Keyboard::of(engine); }
    ui::EventSystem& pointer() { return ui::EventSystem::of(engine); }
    // The key stays down after this call, so the tests can run more frames with it held. A later
    // press of the same key counts as new only after release.
    void press(Key key) {
        keys().keyDown(key);
        frame();
    }
    void release(Key key) {
        keys().keyUp(key);
        frame();
    }
};

class SmartKeyboardButtonTest : public HelpersFixture {
protected:
    // Counts the clicks of one button. The button's listener keeps a reference to its Pad, so a
    // Pad must not move or go away while its button can still be clicked.
    struct Pad {
        engine::Ref<ui::Button> button;
        engine::Ref<SmartKeyboardButton> trigger;
        int presses = 0;
    };
    /// Two buttons under a panel "Screen", both pressed by Escape; the first has a click sound.
    std::vector<std::unique_ptr<Pad>> pads;
    engine::Ref<engine::SceneObject> screen;
    engine::Ref<engine::AudioSource> sound;
    std::vector<std::string> order;

    // Adds the pads first and then makes one button for each entry, so the listeners refer to heap
    // objects whose addresses stay the same when the vector grows. Only the first trigger gets the
    // sound, and neither trigger key is changed from its default.
    void build() {
        for (int i = 0; i < 2; ++i) {
            pads.push_back(std::make_unique<Pad>());
        }
        scene("Keys", [this](engine::Engine& e) {
            auto& canvas = ui::makeCanvas(e, {.referenceResolution = {540, 960}});
            auto& panel = ui::makePanel(canvas, {.name = "Screen", .stretch = true});
            screen = panel.object();
            auto& speaker = e.createObject("Speaker").addComponent<engine::AudioSource>();
            // The clip has to last beyond the frame of the key press, because the second button's
            // listener is expected to find it still playing.
            speaker.setClip(std::make_shared<engine::AudioClip>("tick", 8000, 1,
                                                                std::vector<float>(8000, 0.5f)));
            sound = speaker;
            for (std::size_t i = 0; i < pads.size(); ++i) {
                Pad& pad = *pads[i];
                auto& b = ui::makeButton(panel, {.name = "Back" + std::to_string(i)});
                pad.button = b;
                pad.trigger = b.object().addComponent<SmartKeyboardButton>();
                // Notes at the time of the click whether the sound is already playing, so that the
                // order of sound and listeners can be checked afterwards.
                b.onClick.addListener([this, &pad, i] {
                    ++pad.presses;
                    order.push_back("click" + std::to_string(i) +
                                    (sound->isPlaying() ? " after sound" : ""));
                });
            }
            pads[0]->trigger->clickSound = speaker;
        });
        frame();
    }
    int presses(std::size_t i) const { return pads[i]->presses; }
};

TEST_F(SmartKeyboardButtonTest, TheKeyPressesEveryMatchingButtonOnceAndTheSoundComesFirst) {
    build();
    press(Key::Escape);
    EXPECT_EQ(presses(0), 1);
    EXPECT_EQ(presses(1), 1);
    EXPECT_EQ(order, (std::vector<std::string>{"click0 after sound", "click1 after sound"}))
        << "the first button's sound starts before its listeners (and is still playing for "
           "the second, which has none of its own)";
    // The key is still down from press, and these frames must not count as further presses.
    frame();
    frame();
    EXPECT_EQ(presses(0), 1) << "holding the key presses once";
    release(Key::Escape);
    press(Key::Escape);
    EXPECT_EQ(presses(0), 2);
}

TEST_F(SmartKeyboardButtonTest, WithoutASoundTheKeyPressesSilently) {
    build();
    // Only the trigger loses its sound. The fixture still refers to the speaker and can therefore
    // check that it stays quiet.
    pads[0]->trigger->clickSound = {};
    press(Key::Escape);
    EXPECT_EQ(presses(0), 1);
    EXPECT_FALSE(sound->isPlaying());
}

TEST_F(SmartKeyboardButtonTest, OnlyTheTriggerKeyCounts) {
    build();
    // The first trigger keeps the default key, Escape. Return matches neither button, and
    // Backspace matches only the second one.
    pads[1]->trigger->triggerKey = Key::Backspace;
    press(Key::Return);
    EXPECT_EQ(presses(0) + presses(1), 0);
    press(Key::Backspace);
    EXPECT_EQ(presses(0), 0);
    EXPECT_EQ(presses(1), 1);
}

TEST_F(SmartKeyboardButtonTest, AnUnusableButtonIgnoresTheKeyAndStaysSilent) {
    struct Case {
        const char* name;
        std::function<void()> disable;
    };
    // Each case takes away one condition for a press: the button's own state, its object, its
    // parent, or the button itself.
    const Case cases[] = {
        {"not interactable", [this] { pads[0]->button->setInteractable(false); }},
        {"object inactive", [this] { pads[0]->button->object().setActive(false); }},
        {"parent inactive", [this] { screen->setActive(false); }},
        {"button destroyed",
         [this] {
             pads[0]->button->destroy();
             frame();  // freed at the end of this frame
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // build makes a button for every entry in pads, so without clearing them the second round
        // would have four buttons and the old counts.
        pads.clear();
        order.clear();
        build();
        c.disable();
        press(Key::Escape);
        EXPECT_EQ(presses(0), 0);
        EXPECT_FALSE(sound->isPlaying());
        EXPECT_FALSE(log().contains(LogLevel::Error, "")) << "nothing fails on the way";
    }
}

TEST_F(SmartKeyboardButtonTest, InvokeSelfPressesWhateverTheStateAndWithoutSound) {
    build();
    pads[0]->button->setInteractable(false);
    // The direct call skips the checks that a key press goes through: it runs the listeners of a
    // button that is not interactable, and below also under an inactive parent. It leaves out the
    // sound too.
    pads[0]->trigger->OnButtonInvokeSelf();
    EXPECT_EQ(presses(0), 1);
    screen->setActive(false);
    pads[0]->trigger->OnButtonInvokeSelf();
    EXPECT_EQ(presses(0), 2);
    EXPECT_FALSE(sound->isPlaying());
}

TEST_F(SmartKeyboardButtonTest, AnObjectWithoutAButtonGetsOne) {
    engine::Ref<SmartKeyboardButton> trigger;
    scene("Bare", [&](engine::Engine& e) {
        // No button is added here; the component has to add one itself. The test then clicks it
        // with the default key to show that the two are connected.
        trigger = e.createObject("Bare").addComponent<SmartKeyboardButton>();
    });
    frame();
    auto* button = trigger->object().getComponent<ui::Button>();
    ASSERT_NE(button, nullptr);
    // This local counter hides the fixture's function of the same name, which reads pads that this
    // test never builds.
    int presses = 0;
    button->onClick.addListener([&] { ++presses; });
    press(Key::Escape);
    EXPECT_EQ(presses, 1);
}

/// A full-screen target image with the component of the test, and an empty corner object.
class PointerHelpersTest : public HelpersFixture {
protected:
    // Puts a T on the target and returns it. The image is 800 high and its centre lies 80 above
    // the middle of the screen, at 560, so it covers y from 160 to 960. That leaves the strip
    // below 160 as a place outside the target. The scene callback must have run before scene
    // returns, because the pointer it fills is dereferenced straight after.
    template <class T>
    T& build() {
        T* made = nullptr;
        scene("Pointer", [&](engine::Engine& e) {
            auto& canvas = ui::makeCanvas(e, {.referenceResolution = {540, 960}});
            auto& target = ui::makeImage(
                canvas,
                {.name = "Target", .anchoredPosition = {0, 80}, .size = ui::Vec2{540, 800}});
            made = &target.object().template addComponent<T>();
        });
        frame();
        return *made;
    }
    // Moves the mouse and runs a frame, so that enter and exit events have been delivered when it
    // returns.
    void mouseTo(ui::Vec2 p) {
        pointer().pointerMove(ui::EventSystem::MousePointerId, p);
        frame();
    }
};

TEST_F(PointerHelpersTest, HoverRaisesItsEventsOnEnterAndExit) {
    auto& hover = build<HoverEvents>();
    std::vector<std::string> seen;
    hover.OnHover.addListener([&] { seen.push_back("hover"); });
    hover.OnHoverEnd.addListener([&] { seen.push_back("end"); });
    mouseTo({270, 500});
    // Both this point and the one before lie inside the target, so no second enter may follow. The
    // next move, to y = 20, leaves it.
    mouseTo({300, 520});
    EXPECT_EQ(seen, std::vector<std::string>{"hover"}) << "moving inside raises nothing";
    mouseTo({270, 20});
    EXPECT_EQ(seen, (std::vector<std::string>{"hover", "end"}));
}

TEST_F(PointerHelpersTest, HoverWithoutListenersDoesNothing) {
    build<HoverEvents>();
    mouseTo({270, 500});
    mouseTo({270, 20});
    EXPECT_FALSE(log().contains(LogLevel::Error, ""));
}

TEST_F(PointerHelpersTest, ClickTestLogsItsCreationAndEachClickPosition) {
    build<TMP_ClickTest>();
    // The component logs on creation, so these lines must be there before any click.
    EXPECT_TRUE(log().contains(LogLevel::Info, "[TMP_ClickTest] "));
    EXPECT_TRUE(log().contains(LogLevel::Info, "Target"));
    struct Case {
        ui::Vec2 at;
        const char* line;
    };
    // Coordinates are written with two decimals and rounded: 0.126 becomes 0.13, and 879.996
    // becomes 880.00.
    for (const Case& c :
         {Case{{120.0f, 455.5f}, "[TMP_ClickTest] CLICK on Target pos=(120.00, 455.50)"},
          Case{{0.126f, 879.996f}, "[TMP_ClickTest] CLICK on Target pos=(0.13, 880.00)"}}) {
        // Clearing the log removes the creation lines and those of the previous case, so that
        // exactly one entry can be demanded for the click.
        log().clear();
        pointer().pointerDown(0, ui::PointerButton::Primary, c.at);
        pointer().pointerUp(0, ui::PointerButton::Primary, c.at);
        frame();
        ASSERT_EQ(log().entries().size(), 1u);
        EXPECT_EQ(log().entries()[0].message, c.line);
    }
    log().clear();
    pointer().pointerDown(0, ui::PointerButton::Primary, {270, 20});
    pointer().pointerUp(0, ui::PointerButton::Primary, {270, 20});
    frame();
    EXPECT_TRUE(log().entries().empty()) << "a click elsewhere is not logged";
}

}  // namespace
