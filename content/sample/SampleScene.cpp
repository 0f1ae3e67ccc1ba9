/*
 * Builds one canvas of images, labels and buttons and wires it to a SampleController. The
 * controller is added to the canvas's object first; the swatch and the counter go into its fields
 * as they are made, and each button's click is bound to one of its show methods. After that a tap
 * goes from the button straight to the controller, and nothing here is needed any more.
 */
#include "content/sample/SampleScene.h"

#include "content/sample/SampleController.h"
#include "engine/ui/UiBuilder.h"

namespace content {

namespace ui = engine::ui;

void buildSampleScene(engine::Engine& engine) {
    // Positions and sizes below are in units of this 540 × 960 reference, so a widget placed from
    // the centre has 270 units to either side and 480 above and below.
    ui::Canvas& canvas = ui::makeCanvas(
        engine,
        {.name = "Phone", .referenceResolution = {540.0f, 960.0f}, .matchWidthOrHeight = 0.5f});
    auto& controller = canvas.object().addComponent<SampleController>();

    ui::makeImage(canvas, {.name = "Background",
                           .stretch = true,
                           .color = SampleColours::background,
                           .raycastTarget = false});

    // The anchors span the parent's full width at its top edge, so the width of 0 adds nothing to
    // that span and only the height of 36 counts.
    ui::Image& statusBar = ui::makeImage(canvas, {.name = "StatusBar",
                                                  .anchorMin = {0.0f, 1.0f},
                                                  .anchorMax = {1.0f, 1.0f},
                                                  .pivot = {0.5f, 1.0f},
                                                  .size = ui::Vec2{0.0f, 36.0f},
                                                  .color = SampleColours::statusBar});
    // Anchored to the left half of the bar. The offset of 16 is taken off the width again: on a
    // 540-unit bar the half is 270, so the label runs from 16 to 270.
    ui::makeLabel(statusBar, {.name = "Carrier",
                              .anchorMin = {0.0f, 0.0f},
                              .anchorMax = {0.5f, 1.0f},
                              .pivot = {0.0f, 0.5f},
                              .anchoredPosition = {16.0f, 0.0f},
                              .size = ui::Vec2{-16.0f, 0.0f},
                              .text = "phonestory",
                              .fontSize = 20.0f,
                              .alignment = ui::LabelAlignment::Left,
                              .color = {0.85f, 0.87f, 0.91f, 1.0f},
                              .raycastTarget = false});

    // The offset of -36 is the status bar's height; change both together, or the header overlaps
    // the bar or leaves a gap.
    ui::Image& header = ui::makeImage(canvas, {.name = "Header",
                                               .anchorMin = {0.0f, 1.0f},
                                               .anchorMax = {1.0f, 1.0f},
                                               .pivot = {0.5f, 1.0f},
                                               .anchoredPosition = {0.0f, -36.0f},
                                               .size = ui::Vec2{0.0f, 110.0f},
                                               .color = SampleColours::header});
    ui::makeLabel(header, {.name = "Title",
                           .stretch = true,
                           .text = "Sample",
                           .fontSize = 44.0f,
                           .color = ui::Color::white(),
                           .raycastTarget = false});

    // The swatch reaches from -60 to 240 around the centre (90 ± 150), which leaves 25 units to
    // the counter's top edge at -85.
    controller.swatch = ui::makeImage(canvas, {.name = "Swatch",
                                               .anchoredPosition = {0.0f, 90.0f},
                                               .size = ui::Vec2{300.0f, 300.0f},
                                               .color = SampleColours::swatch});
    controller.counter = ui::makeLabel(canvas, {.name = "Counter",
                                                .anchoredPosition = {0.0f, -110.0f},
                                                .size = ui::Vec2{400.0f, 50.0f},
                                                .text = "Taps: 0",
                                                .fontSize = 32.0f,
                                                .color = ui::Color::white(),
                                                .raycastTarget = false});

    // One row per button: its name and caption, its x offset, the index passed to
    // SampleController::colour() for its face, and the method that a click runs.
    struct Choice {
        const char* name;
        float x;
        int colour;
        void (SampleController::*show)();
    };
    const Choice choices[] = {{"Red", -170.0f, 0, &SampleController::showRed},
                              {"Green", 0.0f, 1, &SampleController::showGreen},
                              {"Blue", 170.0f, 2, &SampleController::showBlue}};
    // With 150-unit buttons 170 units apart the gaps are 20 units, and the row spans -245 to 245,
    // inside the 540-unit width.
    for (const Choice& c : choices) {
        ui::Button& button = ui::makeButton(canvas, {.name = c.name,
                                                     .anchoredPosition = {c.x, -250.0f},
                                                     .size = ui::Vec2{150.0f, 72.0f},
                                                     .text = c.name,
                                                     .color = SampleController::colour(c.colour),
                                                     .fontSize = 30.0f,
                                                     .textColor = ui::Color::white()});
        // Binds the member pointer to the one controller of this canvas, so the three buttons act
        // on the same swatch and counter.
        button.onClick.bind(controller, c.show);
    }

    ui::makeRichLabel(canvas, {.name = "Hint",
                               .anchorMin = {0.5f, 0.0f},
                               .anchorMax = {0.5f, 0.0f},
                               .anchoredPosition = {0.0f, 60.0f},
                               .size = ui::Vec2{500.0f, 40.0f},
                               .text = "<b>Space</b> <i>next colour</i>    "
                                       "<b><color=#e5a0a0>Esc</color></b> <i>quit</i>",
                               .fontSize = 20.0f,
                               .alignment = ui::LabelAlignment::Center,
                               .color = {0.6f, 0.63f, 0.7f, 1.0f},
                               .raycastTarget = false});
}

}  // namespace content
