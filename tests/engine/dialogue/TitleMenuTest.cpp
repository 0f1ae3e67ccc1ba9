/*
 * Checks that TitleMenu activates and deactivates the panel it is given, and logs a warning while
 * it has none.
 */
#include "engine/dialogue/TitleMenu.h"

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"

namespace engine::dialogue_test {
namespace {

TEST(TitleMenu, OpensItsTitlePanel) {
    Engine engine;
    auto& menu = engine.createObject("Title Menu").addComponent<TitleMenu>();
    menu.openTitlePanel();
    EXPECT_TRUE(engine.log().contains(LogLevel::Warning, "no title panel"));
    SceneObject& panel = engine.createObject("Title Panel");
    // Starts inactive, so that the active state checked below can come only from openTitlePanel().
    panel.setActive(false);
    menu.titlePanel = panel;
    menu.openTitlePanel();
    EXPECT_TRUE(panel.activeSelf());
    menu.closeTitlePanel();
    EXPECT_FALSE(panel.activeSelf());
}

}  // namespace
}  // namespace engine::dialogue_test
