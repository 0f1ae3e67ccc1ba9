/*
 * Exercises three small components in a running engine. A localized label rewrites its text when
 * the manager's language changes, button presses are turned into a state that lasts one frame, and
 * a title menu switches its panel on and off. The input and label tests depend on order: input
 * takes effect at the next engine step, and a label that is inactive during a language change
 * catches up when it is activated.
 */
#include <gtest/gtest.h>

#include "DialogueTestSupport.h"
#include "engine/dialogue/InputDeviceManager.h"
#include "engine/dialogue/LocalizeUI.h"
#include "engine/dialogue/TitleMenu.h"
#include "engine/ui/UiBuilder.h"

namespace engine::dialogue_test {
namespace {

using LocalizeUITest = DialogueFixture;

TEST_F(LocalizeUITest, TheLabelFollowsTheLanguageWhileEnabled) {
    ui::RichLabel& label = ui::makeRichLabel(ui::makeCanvas(engine), {.text = "?"});
    auto& localized = label.object().addComponent<LocalizeUI>();
    localized.textTable = "Settings";
    // Setting the field name writes the label at once, which replaces the "?" without a frame
    // having to run.
    localized.setFieldName("Language");
    EXPECT_EQ(label.text(), "Language");

    manager.setLanguage("sr");
    EXPECT_EQ(label.text(), "Jezik");
    EXPECT_EQ(localized.tableText("Language"), "Jezik");
    EXPECT_EQ(localized.tableText("Missing"), std::nullopt);

    label.object().setActive(false);
    manager.setLanguage("en");
    EXPECT_EQ(label.text(), "Jezik");
    label.object().setActive(true);
    EXPECT_EQ(label.text(), "Language");

    // A field the table does not have leaves the old text standing instead of blanking the label.
    localized.setFieldName("Missing");
    EXPECT_EQ(label.text(), "Language");
}

TEST(InputDeviceManager, AButtonIsDownInTheFrameOneOfItsKeysWentDownOrItWasFed) {
    Engine engine;
    auto& input = engine.createObject("Input").addComponent<InputDeviceManager>();
    input.buttonKeys["QuickSave"] = {ui::Key::F5, ui::Key::S};
    EXPECT_EQ(&InputDeviceManager::instance(), &input);

    // The key event alone changes nothing. The step that follows makes the button read as down,
    // and one of its two keys is enough.
    ui::Keyboard::of(engine).keyDown(ui::Key::S);
    EXPECT_FALSE(input.getButtonDown("QuickSave"));
    engine.step(0.1);
    EXPECT_TRUE(input.getButtonDown("QuickSave"));
    EXPECT_FALSE(input.getButtonDown("QuickLoad"));
    engine.step(0.1);  // held down: pressed in its first frame only
    EXPECT_FALSE(input.getButtonDown("QuickSave"));

    // A fed press waits for a step like a key does and also lasts one frame, though "QuickLoad"
    // has no keys here.
    input.press("QuickLoad");
    EXPECT_FALSE(input.getButtonDown("QuickLoad"));
    engine.step(0.1);
    EXPECT_TRUE(input.getButtonDown("QuickLoad"));
    engine.step(0.1);
    EXPECT_FALSE(input.getButtonDown("QuickLoad"));

    input.object().destroy();
    // The step lets the destruction finish before the singleton is checked.
    engine.step(0.1);
    EXPECT_FALSE(InputDeviceManager::hasInstance());
    EXPECT_THROW(InputDeviceManager::instance(), NullReferenceError);
}

TEST(TitleMenu, OpensItsTitlePanel) {
    Engine engine;
    auto& menu = engine.createObject("Title Menu").addComponent<TitleMenu>();
    menu.openTitlePanel();
    EXPECT_TRUE(engine.log().contains(LogLevel::Warning, "no title panel"));
    SceneObject& panel = engine.createObject("Title Panel");
    panel.setActive(false);
    menu.titlePanel = panel;
    menu.openTitlePanel();
    EXPECT_TRUE(panel.activeSelf());
    menu.closeTitlePanel();
    EXPECT_FALSE(panel.activeSelf());
}

}  // namespace
}  // namespace engine::dialogue_test
