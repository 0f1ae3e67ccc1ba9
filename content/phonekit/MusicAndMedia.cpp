/*
 * Builds the music player's screen and the multimedia panels. buildMusic() lays out a cover, a
 * track caption and three buttons, and hands the changing labels to a MusicApp component that
 * refreshes them. buildMultimedia() makes one container holding a screen per panel in the scene,
 * with an optional picture above its text. Both register what they make in parts and with the
 * navigator, so other builders can link to it afterwards.
 */
#include "Scripts/MultiMediaInfo.h"
#include "content/phonekit/MusicApp.h"
#include "content/phonekit/PhoneNavigator.h"
#include "content/phonekit/PhoneParts.h"
#include "content/phonekit/PhoneTheme.h"
#include "content/phonekit/PhoneWidgets.h"
#include "content/phonekit/ScenePictures.h"
#include "engine/dialogue/LocalizeUI.h"
#include "engine/ui/Image.h"
#include "engine/ui/RichLabel.h"

namespace content {

namespace ui = engine::ui;

void buildMusic(PhoneParts& parts) {
    engine::SceneObject& screen =
        widgets::screen(*parts.navigator, *parts.screens, "Music Screen", "Music");
    // buildHomeScreen() links the Music icon through this entry, so this builder has to run before
    // it.
    parts.apps["music"] = &screen;
    // The vertical offsets below are counted from the header's lower edge. The cover covers 40 to
    // 300, the track caption 330 to 374 and the buttons 420 to 476, so a taller cover means moving
    // the other two down.
    ui::Image& cover =
        ui::makeImage(screen, {.name = "Cover",
                               .anchorMin = {0.5f, 1.0f},
                               .anchorMax = {0.5f, 1.0f},
                               .pivot = {0.5f, 1.0f},
                               .anchoredPosition = {0.0f, -PhoneTheme::headerHeight - 40.0f},
                               .size = ui::Vec2{260.0f, 260.0f},
                               .sprite = ScenePictures::icon(parts.engine, "music"),
                               .preserveAspect = true,
                               .raycastTarget = false});
    // The component's labels are assigned one by one as they are made; MusicApp::onUpdate() tests
    // each before using it.
    auto& app = screen.addComponent<MusicApp>();
    app.nowPlaying =
        ui::makeRichLabel(screen, {.name = "Now Playing",
                                   .anchorMin = {0.0f, 1.0f},
                                   .anchorMax = {1.0f, 1.0f},
                                   .pivot = {0.5f, 1.0f},
                                   .anchoredPosition = {0.0f, -PhoneTheme::headerHeight - 330.0f},
                                   .size = ui::Vec2{-40.0f, 44.0f},
                                   .fontSize = 30.0f,
                                   .alignment = ui::LabelAlignment::Top,
                                   .color = PhoneTheme::text,
                                   .raycastTarget = false});
    (void)cover;
    // Describes one button: its caption, which is also its object name, its centre as a share of
    // the screen's width, and the MusicApp method that a tap runs.
    struct Control {
        const char* name;
        float x;
        void (MusicApp::*action)();
    };
    const Control controls[] = {{"Shuffle", 0.18f, &MusicApp::toggleShuffle},
                                {"Pause", 0.5f, &MusicApp::togglePause},
                                {"Skip", 0.82f, &MusicApp::skip}};
    for (const Control& control : controls) {
        // The comparison with 0.5f is exact because the table holds the same literal. It gives
        // Pause the accent colour, so moving Pause away from the centre would also change its
        // colour.
        ui::Button& button = widgets::pill(
            screen, {.name = control.name,
                     .anchorMin = {control.x, 1.0f},
                     .anchorMax = {control.x, 1.0f},
                     .pivot = {0.5f, 1.0f},
                     .anchoredPosition = {0.0f, -PhoneTheme::headerHeight - 420.0f},
                     .size = ui::Vec2{112.0f, 56.0f},
                     .text = control.name,
                     .color = control.x == 0.5f ? PhoneTheme::accent : PhoneTheme::raised,
                     .fontSize = 21.0f,
                     .textColor = PhoneTheme::text});
        button.onClick.bind(app, control.action);
    }
    // The buttons' captions follow the player's state.
    app.shuffleState =
        ui::makeRichLabel(*screen.findChild("Shuffle"), {.name = "State",
                                                         .stretch = true,
                                                         .fontSize = 19.0f,
                                                         .alignment = ui::LabelAlignment::Center,
                                                         .color = PhoneTheme::text,
                                                         .raycastTarget = false});
    app.pauseState =
        ui::makeRichLabel(*screen.findChild("Pause"), {.name = "State",
                                                       .stretch = true,
                                                       .fontSize = 21.0f,
                                                       .alignment = ui::LabelAlignment::Center,
                                                       .color = PhoneTheme::text,
                                                       .raycastTarget = false});
    // The button's fixed caption is a child named "Text". It is hidden on these two buttons, or it
    // would be drawn in the same place as the State label.
    for (const char* name : {"Shuffle", "Pause"}) {
        screen.findChild(std::string(name) + "/Text")->setActive(false);
    }
}

// Needs parts.navigator and parts.screens, and leaves the container in parts.multimedia.
void buildMultimedia(PhoneParts& parts) {
    auto& container = ui::makePanel(*parts.screens, {.name = "Multimedia", .stretch = true});
    container.object().addComponent<MultiMediaInfo>();
    parts.multimedia = &container.object();
    // The container comes from makePanel(), which is not given the navigator, so it is added by
    // hand to both of the navigator's lists.
    parts.navigator->screens.push_back(container.object());
    parts.navigator->containers.push_back(container.object());
    for (const SceneFile::Multimedia& panel : parts.scene.multimedia) {
        // Panels are created inside the container rather than directly under parts.screens. The
        // header starts with the title's default text, and LocalizeUI on the same label then holds
        // the complete title entry.
        engine::SceneObject& screen = widgets::screen(*parts.navigator, container, panel.name,
                                                      panel.title.defaultText, true, true);
        screen.findChild("Header/Title")->addComponent<engine::LocalizeUI>().text = panel.title;
        engine::SceneObject& content =
            widgets::scrollList(screen, "Panel", PhoneTheme::headerHeight, 0.0f);
        // A panel with no picture name gets just its text, with no blank 420-unit block above it.
        if (!panel.picture.empty()) {
            ui::makeImage(content, {.name = "Picture",
                                    .anchorMin = {0.0f, 1.0f},
                                    .anchorMax = {1.0f, 1.0f},
                                    .pivot = {0.5f, 1.0f},
                                    .size = ui::Vec2{-2.0f * PhoneTheme::margin, 420.0f},
                                    .sprite = ScenePictures::find(parts.engine, parts.scene.scene,
                                                                  "Gallery", panel.picture),
                                    .preserveAspect = true,
                                    .raycastTarget = false});
        }
        // Created after the picture, so it follows it among the content's children.
        widgets::paragraph(content, "Text", panel.text, PhoneTheme::bodyText, PhoneTheme::text,
                           PhoneTheme::margin);
    }
}

}  // namespace content
