// Boxes whose text can run longer than the box: what is drawn stays inside the box, since
// labels themselves draw every line they lay out.
#include <optional>
#include <vector>

#include <gtest/gtest.h>

#include "engine/ui/Canvas.h"
#include "engine/ui/GraphicWalk.h"
#include "tests/content/PhoneSceneFixture.h"

namespace contenttest {
namespace {

class TextBoxClip : public PhoneSceneTest {
protected:
    /// The clip `object`'s graphic is drawn with now; a failure when it is not drawn.
    std::optional<engine::ui::Rect> clipOf(engine::SceneObject& object) {
        engine::ui::Canvas* canvas = engine::ui::Canvas::rootCanvasOf(object);
        if (canvas == nullptr) {
            ADD_FAILURE() << object.name() << " lies on no canvas";
            return std::nullopt;
        }
        std::vector<engine::ui::DrawnGraphic> drawn;
        engine::ui::GraphicWalk().collect(*canvas, drawn);
        for (const auto& graphic : drawn) {
            if (&graphic.graphic->object() == &object) {
                return graphic.clip;
            }
        }
        ADD_FAILURE() << object.name() << " is not drawn";
        return std::nullopt;
    }

    static engine::ui::Rect screenRectOf(engine::SceneObject& object) {
        return object.getComponent<engine::ui::RectTransform>()->screenRect();
    }

    void expectClippedTo(engine::SceneObject& text, engine::SceneObject& box) {
        const std::optional<engine::ui::Rect> clip = clipOf(text);
        ASSERT_TRUE(clip.has_value()) << text.name() << " is drawn unclipped";
        const engine::ui::Rect bounds = screenRectOf(box);
        EXPECT_GE(clip->yMin(), bounds.yMin() - 0.5f);
        EXPECT_LE(clip->yMax(), bounds.yMax() + 0.5f);
        EXPECT_GE(clip->xMin(), bounds.xMin() - 0.5f);
        EXPECT_LE(clip->xMax(), bounds.xMax() + 0.5f);
    }
};

// The banner is two lines high; a longer alert would otherwise run down over the screen.
TEST_F(TextBoxClip, AnAlertLongerThanTheBannerStaysInTheBanner) {
    start();
    engine::SceneObject& banner = find("Alert");
    banner.setActive(true);
    get<engine::ui::RichLabel>("Alert/Alert Text")
        .setText("First line\nSecond line\nThird line\nFourth line\nFifth line");
    run(0.1);
    expectClippedTo(find("Alert/Alert Text"), banner);
}

// A slot's summary can be long; it must not run over the slots beside it.
TEST_F(TextBoxClip, ASlotSummaryStaysInItsOwnSlot) {
    start();
    for (const char* panel : {"Save Game", "Load Game"}) {
        SCOPED_TRACE(panel);
        engine::SceneObject& screen = find(panel);
        screen.setActive(true);
        run(0.1);
        for (int slot = 0; slot < 6; ++slot) {
            SCOPED_TRACE(slot);
            engine::SceneObject& row = *search(screen, "Slot " + std::to_string(slot));
            engine::SceneObject& button = *row.findChild("Slot Button");
            expectClippedTo(*button.findChild("Text"), row);
        }
        screen.setActive(false);
    }
}

}  // namespace
}  // namespace contenttest
