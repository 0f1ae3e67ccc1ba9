/*
 * Checks that key presses and presses fed by code both reach a named button in the next frame,
 * last for that single frame, and that the manager's global instance goes away with its object.
 */
#include "engine/dialogue/InputDeviceManager.h"

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/ui/Keyboard.h"

namespace engine::dialogue_test {
namespace {

TEST(InputDeviceManager, AButtonIsDownInTheFrameOneOfItsKeysWentDownOrItWasFed) {
    Engine engine;
    auto& input = engine.createObject("Input").addComponent<InputDeviceManager>();
    // Either key is enough to press the button; the test uses the second one.
    input.buttonKeys["QuickSave"] = {ui::Key::F5, ui::Key::S};
    EXPECT_EQ(&InputDeviceManager::instance(), &input);

    ui::Keyboard::of(engine).keyDown(ui::Key::S);
    // The key is already down, but the button changes when a frame begins, so a caller sees one
    // answer throughout a frame.
    EXPECT_FALSE(input.getButtonDown("QuickSave"));
    engine.step(0.1);
    EXPECT_TRUE(input.getButtonDown("QuickSave"));
    EXPECT_FALSE(input.getButtonDown("QuickLoad"));
    engine.step(0.1);  // held down: pressed in its first frame only
    EXPECT_FALSE(input.getButtonDown("QuickSave"));

    input.press("QuickLoad");
    EXPECT_FALSE(input.getButtonDown("QuickLoad"));
    engine.step(0.1);
    EXPECT_TRUE(input.getButtonDown("QuickLoad"));
    engine.step(0.1);
    EXPECT_FALSE(input.getButtonDown("QuickLoad"));

    // Destruction takes effect in the step that follows, so the frame is needed before the
    // instance is gone.
    input.object().destroy();
    engine.step(0.1);
    EXPECT_FALSE(InputDeviceManager::hasInstance());
    EXPECT_THROW(InputDeviceManager::instance(), NullReferenceError);
}

}  // namespace
}  // namespace engine::dialogue_test
