/*
 * Fills the home screen with the scene's title and a wrapped grid of app icons, and wires their
 * taps and hover effect. Target screens come from parts.apps, which builders such as
 * buildMessages() and buildMusic() fill, so those have to run first for an icon to open its app.
 */
#include <string>

#include "Scripts/HoverEvents.h"
#include "content/phonekit/PhoneNavigator.h"
#include "content/phonekit/PhoneParts.h"
#include "content/phonekit/PhoneTheme.h"
#include "content/phonekit/PhoneWidgets.h"
#include "content/phonekit/ScenePictures.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"

namespace content {

namespace ui = engine::ui;

void buildHomeScreen(PhoneParts& parts, engine::SceneObject& home) {
    ui::makeLabel(home, {.name = "Title",
                         .anchorMin = {0.0f, 1.0f},
                         .anchorMax = {1.0f, 1.0f},
                         .pivot = {0.5f, 1.0f},
                         .anchoredPosition = {0.0f, -70.0f},
                         .size = ui::Vec2{0.0f, 64.0f},
                         .text = parts.scene.title,
                         .fontSize = 46.0f,
                         .color = PhoneTheme::text,
                         .raycastTarget = false});
    struct App {
        const char* key;
        const char* name;
    };
    // Array order is icon order. A key serves both as the parts.apps index and as the icon's name,
    // so it has to match the string under which the app's builder registers its screen.
    constexpr App Apps[] = {{"messages", "Messages"},
                            {"zuroze", "ZuRoze"},
                            {"gallery", "Gallery"},
                            {"music", "Music"},
                            {"settings", "Settings"}};
    constexpr float Icon = 72.0f;
    int index = 0;
    for (const App& app : Apps) {
        engine::SceneObject* screen = parts.apps[app.key];
        // Four to a row, each in the middle of its quarter of the width.
        const float x = (static_cast<float>(index % 4) + 0.5f) / 4.0f;
        // The fifth app, index 4, wraps to the second row: x = 0.5 / 4 = 0.125 and y = -190 - 130
        // = -320.
        const float y = -190.0f - 130.0f * static_cast<float>(index / 4);
        ++index;
        ui::Button& button =
            ui::makeButton(home, {.name = std::string(app.name) + " App",
                                  .anchorMin = {x, 1.0f},
                                  .anchorMax = {x, 1.0f},
                                  .pivot = {0.5f, 1.0f},
                                  .anchoredPosition = {0.0f, y},
                                  .size = ui::Vec2{Icon, Icon},
                                  .sprite = ScenePictures::icon(parts.engine, app.key)});
        // Hangs below the icon: its top edge is anchored to the icon's bottom edge, and it reaches
        // 20 units past the icon on either side.
        ui::makeLabel(button, {.name = "Name",
                               .anchorMin = {0.5f, 0.0f},
                               .anchorMax = {0.5f, 0.0f},
                               .pivot = {0.5f, 1.0f},
                               .anchoredPosition = {0.0f, -6.0f},
                               .size = ui::Vec2{Icon + 40.0f, 26.0f},
                               .text = app.name,
                               .fontSize = 16.0f,
                               .color = PhoneTheme::text,
                               .raycastTarget = false});
        // An app with no registered screen still gets its icon and name, but a tap on it opens
        // nothing.
        if (screen != nullptr) {
            parts.navigator->bindOpen(button.onClick, *screen);
        }
        // A mouse pointer lifts the icon it rests on.
        auto& hover = button.object().addComponent<HoverEvents>();
        ui::Image& image = *button.object().getComponent<ui::Image>();
        // Both handlers set a fixed scale instead of multiplying the current one, so repeated
        // hover events cannot build up.
        hover.OnHover.bind(image, [](ui::Image& i) { i.rectTransform().localScale = 1.08f; });
        hover.OnHoverEnd.bind(image, [](ui::Image& i) { i.rectTransform().localScale = 1.0f; });
    }
}

}  // namespace content
