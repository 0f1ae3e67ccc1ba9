/*
 * Makes the building blocks of the phone's apps: full screens with a header, scrolling lists,
 * labels, paragraphs, rows and rounded buttons. The functions create objects under the given
 * parent and return the part the caller goes on with, which for a list is its content and not the
 * viewport. Where the anchors span the parent, a size is a difference from the parent's, so a
 * negative one is an inset.
 */
#include "content/phonekit/PhoneWidgets.h"

#include <algorithm>

#include "content/phonekit/ColumnLayout.h"
#include "content/phonekit/FitToText.h"
#include "content/phonekit/PhoneNavigator.h"
#include "content/phonekit/PhoneTheme.h"
#include "content/phonekit/ScenePictures.h"
#include "engine/dialogue/DialogueManager.h"
#include "engine/dialogue/Localization.h"
#include "engine/dialogue/LocalizeUI.h"
#include "engine/ui/Image.h"
#include "engine/ui/Mask.h"
#include "engine/ui/ScrollView.h"

namespace content::widgets {

namespace ui = engine::ui;

// The panel leaves the status bar free: 36 units less height and a centre moved down by 18 put its
// top edge 36 below the parent's and its bottom edge level with it. It starts hidden, and its
// place in the navigator's list follows the order in which screens are made.
engine::SceneObject& screen(PhoneNavigator& navigator, ui::Parent parent, const std::string& name,
                            const std::string& title, bool back, bool inContainer) {
    ui::Image& panel =
        ui::makeImage(parent, {.name = name,
                               .anchoredPosition = {0.0f, -PhoneTheme::statusBarHeight / 2},
                               .size = ui::Vec2{0.0f, -PhoneTheme::statusBarHeight},
                               .stretch = true,
                               .active = false,
                               .color = PhoneTheme::background});
    ui::Image& header = ui::makeImage(panel, {.name = "Header",
                                              .anchorMin = {0.0f, 1.0f},
                                              .anchorMax = {1.0f, 1.0f},
                                              .pivot = {0.5f, 1.0f},
                                              .size = ui::Vec2{0.0f, PhoneTheme::headerHeight},
                                              .color = PhoneTheme::surface});
    // 240 units less width keep 120 free on either side of the title, which is what the back
    // button needs: 16 of margin and 104 of width.
    ui::makeLabel(header, {.name = "Title",
                           .anchoredPosition = {0.0f, 0.0f},
                           .size = ui::Vec2{-240.0f, 0.0f},
                           .stretch = true,
                           .text = title,
                           .fontSize = PhoneTheme::titleText,
                           .color = PhoneTheme::text,
                           .raycastTarget = false});
    if (back) {
        ui::Button& button = pill(header, {.name = "Back",
                                           .anchorMin = {0.0f, 0.5f},
                                           .anchorMax = {0.0f, 0.5f},
                                           .pivot = {0.0f, 0.5f},
                                           .anchoredPosition = {PhoneTheme::margin, 0.0f},
                                           .size = ui::Vec2{104.0f, 52.0f},
                                           .text = "‹ Back",
                                           .color = PhoneTheme::raised,
                                           .fontSize = 22.0f,
                                           .textColor = PhoneTheme::text});
        // PhoneNavigator::back finds this button by the path "Header/Back" and invokes its click,
        // so both names must stay as they are.
        button.onClick.bind(panel.object(), [](engine::SceneObject& o) { o.setActive(false); });
    }
    // A screen in a container isn't listed: the navigator already reaches it as the container's
    // child and would otherwise count it twice.
    if (!inContainer) {
        navigator.screens.push_back(panel.object());
    }
    return panel.object();
}

// For screens made with `back` set; without it there is no "Header/Back" to find.
ui::Button& backButton(engine::SceneObject& screen) {
    return *screen.findChild("Header/Back")->getComponent<ui::Button>();
}

// Meant for a rect stretched over its parent's height with a centred pivot. With top 84 and bottom
// 0 the centre moves down 42 and the height shrinks by 84, so the rect starts under the header and
// still reaches the bottom.
void fillBetween(ui::RectTransform& rect, float top, float bottom) {
    rect.anchoredPosition.y = (bottom - top) / 2;
    rect.sizeDelta.y = -(top + bottom);
}

engine::SceneObject& scrollList(ui::Parent parent, const std::string& name, float top, float bottom,
                                bool followEnd) {
    ui::Image& viewport =
        ui::makeImage(parent, {.name = name, .stretch = true, .color = PhoneTheme::transparent});
    fillBetween(viewport.rectTransform(), top, bottom);
    // The content hangs from the viewport's top edge and starts with no height; callers put their
    // rows into it, under its ColumnLayout.
    ui::RectTransform& content = ui::makePanel(viewport, {.name = "Content",
                                                          .anchorMin = {0.0f, 1.0f},
                                                          .anchorMax = {1.0f, 1.0f},
                                                          .pivot = {0.5f, 1.0f},
                                                          .size = ui::Vec2{0.0f, 0.0f}});
    content.object().addComponent<ColumnLayout>();
    // What scrolls out of the viewport is neither drawn nor tapped.
    viewport.object().addComponent<ui::Mask>();
    auto& view = viewport.object().addComponent<ui::ScrollView>();
    view.content = content;
    view.followEnd = followEnd;
    return content.object();
}

engine::SceneObject& rowList(ui::Parent screen, const std::string& name) {
    engine::SceneObject& list = scrollList(screen, name, PhoneTheme::headerHeight, 0.0f);
    list.getComponent<ColumnLayout>()->spacing = 2.0f;
    return list;
}

// Placed from the parent's top left corner, so going down takes a negative y: {54, -16} is 54 to
// the right and 16 down.
ui::RichLabel& text(ui::Parent parent, const std::string& name, const std::string& content,
                    float fontSize, ui::Color color, ui::Vec2 position, ui::Vec2 size,
                    ui::LabelAlignment alignment) {
    return ui::makeRichLabel(parent, {.name = name,
                                      .anchorMin = {0.0f, 1.0f},
                                      .anchorMax = {0.0f, 1.0f},
                                      .pivot = {0.0f, 1.0f},
                                      .anchoredPosition = position,
                                      .size = size,
                                      .text = content,
                                      .fontSize = fontSize,
                                      .alignment = alignment,
                                      .color = color,
                                      .raycastTarget = false});
}

// `left` and `right` are margins given as positive numbers, but `top` is a position and negative
// below the edge. With 30 on both sides in a 540 wide parent the label is 480 wide.
ui::RichLabel& line(ui::Parent parent, const std::string& name, const std::string& content,
                    float fontSize, ui::Color color, float left, float top, float right,
                    float height, ui::LabelAlignment alignment) {
    return ui::makeRichLabel(parent, {.name = name,
                                      .anchorMin = {0.0f, 1.0f},
                                      .anchorMax = {1.0f, 1.0f},
                                      .pivot = {0.0f, 1.0f},
                                      .anchoredPosition = {left, top},
                                      .size = ui::Vec2{-(left + right), height},
                                      .text = content,
                                      .fontSize = fontSize,
                                      .alignment = alignment,
                                      .color = color,
                                      .raycastTarget = false});
}

// The height set here is a mere start value of one font size; FitToText on the same object gets
// the label.
ui::RichLabel& paragraph(ui::Parent parent, const std::string& name, const std::string& content,
                         float fontSize, ui::Color color, float inset) {
    ui::RichLabel& label = ui::makeRichLabel(parent, {.name = name,
                                                      .anchorMin = {0.0f, 1.0f},
                                                      .anchorMax = {1.0f, 1.0f},
                                                      .pivot = {0.5f, 1.0f},
                                                      .size = ui::Vec2{-2.0f * inset, fontSize},
                                                      .text = content,
                                                      .fontSize = fontSize,
                                                      .color = color,
                                                      .raycastTarget = false});
    label.object().addComponent<FitToText>().label = label;
    return label;
}

// Fills the label at once, with the manager's text if there is a manager and the default text
// otherwise, and leaves the LocalizedText with a LocalizeUI on the label. The other overload does
// the layout.
ui::RichLabel& paragraph(ui::Parent parent, const std::string& name,
                         const engine::LocalizedText& content, float fontSize, ui::Color color,
                         float inset) {
    engine::DialogueManager* runtime = engine::DialogueManager::findInstance();
    ui::RichLabel& label =
        paragraph(parent, name,
                  runtime != nullptr ? runtime->localization().text(content) : content.defaultText,
                  fontSize, color, inset);
    label.object().addComponent<engine::LocalizeUI>().text = content;
    return label;
}

ui::Button& pill(ui::Parent parent, const ui::ButtonSettings& settings) {
    ui::Button& button = ui::makeButton(parent, settings);
    // The radius is half the height, held between 8 and 16: 20 high gives 10, 64 high gives 16.
    // Without a size a height of 40 is assumed, which gives 16 too.
    const float height = settings.size ? settings.size->y : 40.0f;
    ScenePictures::roundCorners(*button.object().getComponent<ui::Image>(),
                                std::clamp(height / 2.0f, 8.0f, 16.0f));
    return button;
}

// Sets width and height but no position; in a scrollList the row goes under the content's
// ColumnLayout.
ui::RectTransform& row(ui::Parent parent, const std::string& name, float height) {
    return ui::makePanel(parent, {.name = name,
                                  .anchorMin = {0.0f, 1.0f},
                                  .anchorMax = {1.0f, 1.0f},
                                  .pivot = {0.5f, 1.0f},
                                  .size = ui::Vec2{0.0f, height}});
}

}  // namespace content::widgets
