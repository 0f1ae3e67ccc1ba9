/*
 * Keeps a selected index in step with a caption and builds a temporary popup for changing it. Both
 * setters share one clamping routine, which refreshes the caption before listeners run. Opening
 * creates a blocker and a list under the root canvas and keeps refs to them in `popup_`; closing
 * destroys both and empties the refs, and the list's ref decides whether the dropdown counts as
 * open.
 */
#include "engine/ui/Dropdown.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiBuilder.h"

namespace engine::ui {

// With three options, 7 becomes 2 and -1 becomes 0. An unchanged index still refreshes the
// caption, since `options` may have been edited directly, but raises no event.
void Dropdown::set(int index, bool notify) {
    if (options.empty()) {
        return;
    }
    const int clamped = std::clamp(index, 0, static_cast<int>(options.size()) - 1);
    if (clamped == value_) {
        refreshShownValue();
        return;
    }
    // Stored before the event, so a listener reads the new value, and one that sets the same index
    // again stops at the equality test.
    value_ = clamped;
    refreshShownValue();
    if (notify) {
        onValueChanged.invoke(value_);
    }
}

void Dropdown::refreshShownValue() {
    // `options` is public and can shrink while `value_` stays; an index past the end then blanks
    // the caption instead of reading out of bounds.
    const DropdownOption* shown = value_ >= 0 && value_ < static_cast<int>(options.size())
                                      ? &options[static_cast<std::size_t>(value_)]
                                      : nullptr;
    if (Label* caption = captionText.get()) {
        caption->setText(shown != nullptr ? shown->text : std::string());
    }
    if (Image* picture = captionImage.get()) {
        picture->sprite = shown != nullptr ? shown->image : nullptr;
        picture->setEnabled(picture->sprite != nullptr);
    }
}

void Dropdown::addOptions(const std::vector<std::string>& texts) {
    for (const auto& text : texts) {
        options.push_back({text, nullptr});
    }
    refreshShownValue();
}

void Dropdown::clearOptions() {
    options.clear();
    // Index 0 lets options added later show their first entry at once. No event is raised.
    value_ = 0;
    refreshShownValue();
}

bool Dropdown::isExpanded() const {
    return !popup_.list.isMissing() && popup_.list->activeSelf();
}

void Dropdown::show() {
    if (isExpanded() || !isActiveAndEnabled() || options.empty()) {
        return;
    }
    Canvas* root = Canvas::rootCanvasOf(object());
    const auto* own = object().getComponent<RectTransform>();
    if (root == nullptr || own == nullptr) {
        log().warning("cannot open a list outside a canvas", describe());
        return;
    }
    // The list hangs under the root canvas, so it is placed in the canvas's own units: the
    // dropdown's screen rectangle mapped back into the canvas rectangle.
    const ScreenPlacement canvasPlace = root->rootPlacement();
    const Rect screen = own->screenRect();
    // Both corners lie on the dropdown's lower edge, which becomes the list's top edge.
    const Vec2 topLeft = canvasPlace.toLocal({screen.x, screen.yMin()}).value_or(Vec2{});
    const Vec2 topRight = canvasPlace.toLocal({screen.xMax(), screen.yMin()}).value_or(Vec2{});
    const float width = topRight.x - topLeft.x;
    // For example, 60 screen pixels at a canvas scale of 2 give items 30 units high.
    const float itemHeight = screen.height / canvasPlace.scale;
    const Ref<Dropdown> self(this);

    // Made before the list, so that the list lies above it and its items get their clicks first.
    Button& blocker = makeButton(*root, {.name = "Blocker",
                                         .stretch = true,
                                         .color = Color::clear(),
                                         .transition = Transition::None});
    blocker.onClick.addListener([self] {
        if (Dropdown* d = self.get()) {
            d->hide();
        }
    });
    RectTransform& list =
        makePanel(*root, {.name = "Dropdown List",
                          .pivot = {0.0f, 1.0f},
                          .anchoredPosition = topLeft - canvasPlace.rect.center(),
                          .size = Vec2{width, itemHeight * static_cast<float>(options.size())}});
    makeImage(list, {.name = "Background", .stretch = true});
    const float fontSize = captionText ? captionText->fontSize : 28.0f;
    for (std::size_t i = 0; i < options.size(); ++i) {
        // Each item hangs from the list's top edge and stretches across it, so its own width is 0.
        // With 30-unit items, item 2 sits at -60.
        Button& item =
            makeButton(list, {.name = "Item " + std::to_string(i),
                              .anchorMin = {0.0f, 1.0f},
                              .anchorMax = {1.0f, 1.0f},
                              .pivot = {0.5f, 1.0f},
                              .anchoredPosition = {0.0f, -itemHeight * static_cast<float>(i)},
                              .size = Vec2{0.0f, itemHeight},
                              .text = options[i].text,
                              .fontSize = fontSize});
        const int index = static_cast<int>(i);
        item.onClick.addListener([self, index] {
            if (Dropdown* d = self.get()) {
                d->setValue(index);
                d->hide();
            }
        });
    }
    popup_.blocker = blocker.object();
    popup_.list = list.object();
}

void Dropdown::hide() {
    for (Ref<SceneObject>* part : {&popup_.list, &popup_.blocker}) {
        if (SceneObject* o = part->get()) {
            o->setActive(false);
            o->destroy();
        }
        part->reset();
    }
}

void Dropdown::onCreate() {
    Selectable::onCreate();
    refreshShownValue();
}

// The popup hangs under the root canvas, not under this object, so disabling the dropdown would
// not take it away; it has to be closed here.
void Dropdown::onDisable() {
    Selectable::onDisable();
    hide();
}

void Dropdown::onPointerClick(PointerEventData& event) {
    if (!takesInput(event)) {
        return;
    }
    if (isExpanded()) {
        hide();
    } else {
        show();
    }
}

}  // namespace engine::ui
