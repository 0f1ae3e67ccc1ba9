// The settings screen's action buttons as a player meets them: each within its
// own row.
#include <gtest/gtest.h>

#include "tests/content/PhoneSceneFixture.h"

namespace contenttest {
namespace {

class SettingsActionRows : public PhoneSceneTest {};

// A button taller than its row covers its neighbours: a tap near the edge of
// one row lands on the next row's button, and the list's last button reaches
// past the list's end.
TEST_F(SettingsActionRows, EachButtonLiesWithinItsRow) {
    start();
    find("Settings Screen").setActive(true);
    run(0.1);
    for (const char* caption : {"Rate the Game", "Save", "Load", "Save and Quit", "Reset"}) {
        SCOPED_TRACE(caption);
        engine::SceneObject& row = find(std::string(caption) + " Row");
        const auto outer = row.getComponent<engine::ui::RectTransform>()->screenRect();
        const auto inner =
            row.findChild(caption)->getComponent<engine::ui::RectTransform>()->screenRect();
        EXPECT_GE(inner.yMin(), outer.yMin() - 0.5f);
        EXPECT_LE(inner.yMax(), outer.yMax() + 0.5f);
    }
}

}  // namespace
}  // namespace contenttest
