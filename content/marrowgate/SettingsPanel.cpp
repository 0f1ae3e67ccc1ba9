/*
 * Builds a settings screen that stays in the scene and is shown or hidden as a whole. A
 * SettingsMenu component on the panel is the hub: the sliders and the toggle are stored in its
 * fields, and their change events are bound to its methods, so it has to be added before them. Two
 * buttons flip the panel's active flag, one inside it to close and one on the home screen to open.
 */
#include "content/marrowgate/SettingsPanel.h"

#include "Scripts/SettingsMenu.h"
#include "content/marrowgate/PhoneColours.h"
#include "engine/audio/AudioSystem.h"
#include "engine/ui/UiBuilder.h"

namespace content {

namespace ui = engine::ui;

namespace {

constexpr ui::Color PanelColour{0.08f, 0.10f, 0.16f, 1.0f};
// Distance between row centres. The title covers 20 to 70 units below the panel's top, and the
// first row's 40-unit label, centred at 110, starts at 90, which leaves a 20-unit gap.
constexpr float RowHeight = 70.0f;
constexpr float FirstRow = -110.0f;

// Rows run downwards from the top edge, so y grows more negative: row 0 is at -110, row 1 at -180
// and row 4 at -390.
float rowY(int row) {
    return FirstRow - RowHeight * static_cast<float>(row);
}

/// A caption on the left of `parent`, centred `y` units from the parent's `anchorY` edge.
void rowLabel(ui::Parent parent, const char* text, float anchorY, float y) {
    // The left pivot makes x the label's left edge, so it spans 24 to 194 units. On a panel 540
    // wide the slider of the same row spans 316 to 516.
    ui::makeLabel(parent, {.name = std::string(text) + " Label",
                           .anchorMin = {0.0f, anchorY},
                           .anchorMax = {0.0f, anchorY},
                           .pivot = {0.0f, 0.5f},
                           .anchoredPosition = {24.0f, y},
                           .size = ui::Vec2{170.0f, 40.0f},
                           .text = text,
                           .fontSize = 22.0f,
                           .alignment = ui::LabelAlignment::Left,
                           .color = PhoneColours::lightText,
                           .raycastTarget = false});
}

}  // namespace

void buildSettingsPanel(engine::Engine& engine, ui::Canvas& canvas, engine::SceneObject& home) {
    // Stretched over the canvas but 36 units shorter and moved down by half of that, so the bottom
    // stays flush and the top 36 units, where the status bar sits, remain uncovered. Change both
    // numbers together.
    auto& panel = ui::makeImage(canvas, {.name = "Settings",
                                         .anchoredPosition = {0.0f, -18.0f},
                                         .size = ui::Vec2{0.0f, -36.0f},
                                         .stretch = true,
                                         .active = false,
                                         .color = PanelColour});
    auto& menu = panel.object().addComponent<SettingsMenu>();
    menu.canvas = canvas;
    // Held as a plain pointer, so the mixer has to outlive the menu.
    menu.ourMixer = &engine.service<engine::AudioSystem>().mixer();

    ui::makeLabel(panel, {.name = "Title",
                          .anchorMin = {0.0f, 1.0f},
                          .anchorMax = {1.0f, 1.0f},
                          .pivot = {0.5f, 1.0f},
                          .anchoredPosition = {0.0f, -20.0f},
                          .size = ui::Vec2{0.0f, 50.0f},
                          .text = "Settings",
                          .fontSize = 36.0f,
                          .color = PhoneColours::lightText,
                          .raycastTarget = false});

    // Pairs a caption with pointers to the SettingsMenu field and method it belongs to, so one
    // loop can build and wire each slider. The table's order is the order on screen.
    struct Row {
        const char* label;
        engine::Ref<ui::Slider> SettingsMenu::*slider;
        void (SettingsMenu::*changed)();
    };
    const Row rows[] = {
        {"Master Volume", &SettingsMenu::masterVolumeSlider, &SettingsMenu::MasterVolumeChanged},
        {"Music Volume", &SettingsMenu::musicVolumeSlider, &SettingsMenu::MusicVolumeChanged},
        {"Effects Volume", &SettingsMenu::sfxVolumeSlider, &SettingsMenu::SfxVolumeChanged},
        {"UI Scale", &SettingsMenu::uiSlider, &SettingsMenu::UiScaleChanged},
        {"Text Speed", &SettingsMenu::typeWriterSlider, &SettingsMenu::charSpeedChanged},
    };
    int row = 0;
    for (const Row& r : rows) {
        rowLabel(panel, r.label, 1.0f, rowY(row));
        ui::Slider& slider = ui::makeSlider(panel, {.name = r.label,
                                                    .anchorMin = {1.0f, 1.0f},
                                                    .anchorMax = {1.0f, 1.0f},
                                                    .pivot = {1.0f, 0.5f},
                                                    .anchoredPosition = {-24.0f, rowY(row)},
                                                    .size = ui::Vec2{200.0f, 24.0f}});
        // Reads as menu.*(r.slider): the row picks which field of the menu receives the new
        // slider. It is filled before the handler is bound, so a handler that reads its slider
        // through the menu finds it set.
        menu.*r.slider = slider;
        slider.onValueChanged.bind(menu, r.changed);
        ++row;
    }

    // The loop leaves row at 5, which puts this one at -460; another slider in the table would
    // push it down by 70. Caption and toggle share a parent of their own so that the menu can hide
    // both through one object.
    auto& fullScreen = ui::makePanel(panel, {.name = "Full Screen Option",
                                             .anchorMin = {0.0f, 1.0f},
                                             .anchorMax = {1.0f, 1.0f},
                                             .pivot = {0.5f, 0.5f},
                                             .anchoredPosition = {0.0f, rowY(row)},
                                             .size = ui::Vec2{0.0f, 50.0f}});
    // Anchored to the middle of its own 50-unit panel, unlike the slider captions, which are
    // measured from the top of the settings panel.
    rowLabel(fullScreen, "Full Screen", 0.5f, 0.0f);
    ui::Toggle& toggle = ui::makeToggle(fullScreen, {.name = "Full Screen",
                                                     .anchorMin = {1.0f, 0.5f},
                                                     .anchorMax = {1.0f, 0.5f},
                                                     .pivot = {1.0f, 0.5f},
                                                     .anchoredPosition = {-24.0f, 0.0f}});
    toggle.onValueChanged.bind(menu, &SettingsMenu::isFullscreen);
    menu.fullscreenToggle = toggle;
    menu.fullScreenHideForAndroid = fullScreen.object();

    ui::Button& close = ui::makeButton(panel, {.name = "Close",
                                               .anchorMin = {0.5f, 0.0f},
                                               .anchorMax = {0.5f, 0.0f},
                                               .pivot = {0.5f, 0.0f},
                                               .anchoredPosition = {0.0f, 30.0f},
                                               .size = ui::Vec2{180.0f, 60.0f},
                                               .text = "Close",
                                               .color = PhoneColours::button,
                                               .textColor = PhoneColours::lightText});
    close.onClick.bind(panel.object(), [](engine::SceneObject& o) { o.setActive(false); });

    // Placed on the home screen because a button inside the panel would be hidden along with it
    // and could not bring it back.
    ui::Button& open = ui::makeButton(home, {.name = "Settings Button",
                                             .anchorMin = {0.5f, 0.0f},
                                             .anchorMax = {0.5f, 0.0f},
                                             .pivot = {0.5f, 0.0f},
                                             .anchoredPosition = {0.0f, 30.0f},
                                             .size = ui::Vec2{200.0f, 60.0f},
                                             .text = "Settings",
                                             .color = PhoneColours::button,
                                             .textColor = PhoneColours::lightText});
    open.onClick.bind(panel.object(), [](engine::SceneObject& o) { o.setActive(true); });
}

}  // namespace content
