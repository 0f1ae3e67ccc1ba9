// The mouse wheel over every list of the story scene, as a desktop player scrolls.
#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/content/PhoneSceneFixture.h"

namespace contenttest {
namespace {

class ListWheel : public PhoneSceneTest {};

// Each list shown on its own, with enough rows to scroll: a wheel turned toward the user over
// it moves on by whole steps up to its end, and turned far the other way brings back its top.
TEST_F(ListWheel, EveryListScrollsUnderTheWheelWithinItsEnds) {
    start();
    tap("OK");  // the first-launch notice covers the phone until then
    auto& events = engine::ui::EventSystem::of(engine);
    int scrolled = 0;
    for (auto* view : engine.findAll<engine::ui::ScrollView>(true)) {
        const std::string name = view->object().name();
        SCOPED_TRACE(name);
        std::vector<engine::SceneObject*> shown;
        for (auto* o = &view->object(); o != nullptr; o = o->parent()) {
            if (!o->activeSelf()) {
                o->setActive(true);
                shown.push_back(o);
            }
        }
        run(0.1);
        const float most = view->maxOffset();
        if (most <= 0.0f) {
            for (auto* o : shown) {
                o->setActive(false);
            }
            continue;
        }
        ++scrolled;
        const auto centre =
            view->object().getComponent<engine::ui::RectTransform>()->screenRect().center();
        view->setOffset(0.0f);
        events.scroll(centre, {0.0f, -1.0f});
        run(1.0 / 60.0);
        EXPECT_FLOAT_EQ(view->offset(), std::min(view->wheelStep, most));
        events.scroll(centre, {0.0f, -1e6f});
        run(1.0 / 60.0);
        EXPECT_FLOAT_EQ(view->offset(), most);
        events.scroll(centre, {0.0f, 1e6f});
        run(1.0 / 60.0);
        EXPECT_FLOAT_EQ(view->offset(), 0.0f);
        for (auto* o : shown) {
            o->setActive(false);
        }
        run(0.1);
    }
    EXPECT_GT(scrolled, 0);
}

}  // namespace
}  // namespace contenttest
