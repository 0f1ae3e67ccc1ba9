#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RichLabel.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"

namespace engine::ui {

// Builders of UI objects for scene builders and tests: each makes one object (with the parts
// a control needs as children) under a parent, from a settings struct with designated
// initializers:
//
//   auto& canvas = ui::makeCanvas(engine, {.referenceResolution = {540, 960}});
//   auto& ok = ui::makeButton(canvas, {.name = "OK", .anchoredPosition = {0, -200},
//                                      .size = Vec2{200, 60}, .text = "OK"});
//   ok.onClick.bind(menu, &Menu::close);
//
// Made values are set without raising value-changed events. Each builder returns the main
// component; its object is `component.object()`.

/// A parent for a made object: a scene object, or the object of a component.
struct Parent {
    Parent(SceneObject& o) : object(o) {}
    Parent(const Component& c) : object(c.object()) {}
    SceneObject& object;
};

// The layout fields every settings struct starts with. An empty name takes the kind's name.
// `stretch` anchors the rectangle to its parent's corners (then `size` is the size delta and
// defaults to 0 0); otherwise `size` defaults to the kind's size.
#define PHONESTORY_UI_RECT_FIELDS \
    std::string name{};           \
    Vec2 anchorMin{0.5f, 0.5f};   \
    Vec2 anchorMax{0.5f, 0.5f};   \
    Vec2 pivot{0.5f, 0.5f};       \
    Vec2 anchoredPosition{};      \
    std::optional<Vec2> size{};   \
    float scale = 1.0f;           \
    bool stretch = false;         \
    bool active = true;

struct CanvasSettings {
    std::string name = "Canvas";
    ScaleMode scaleMode = ScaleMode::ScaleWithScreenSize;
    Vec2 referenceResolution{540.0f, 960.0f};
    float matchWidthOrHeight = 0.0f;
    int sortOrder = 0;
    /// Null: a root object of the active scene.
    SceneObject* parent = nullptr;
};

struct RectSettings {
    PHONESTORY_UI_RECT_FIELDS
};

struct ImageSettings {
    PHONESTORY_UI_RECT_FIELDS
    Color color = Color::white();
    std::shared_ptr<const Sprite> sprite{};
    bool preserveAspect = false;
    bool raycastTarget = true;
};

struct LabelSettings {
    PHONESTORY_UI_RECT_FIELDS
    std::string text{};
    float fontSize = 36.0f;
    LabelAlignment alignment = LabelAlignment::Center;
    Color color = Color::black();
    bool raycastTarget = true;
};

struct RichLabelSettings {
    PHONESTORY_UI_RECT_FIELDS
    std::string text{};
    float fontSize = 36.0f;
    LabelAlignment alignment = LabelAlignment::TopLeft;
    Color color = Color::black();
    bool raycastTarget = true;
    std::shared_ptr<const SpriteSheetAsset> spriteAsset{};
};

struct ButtonSettings {
    PHONESTORY_UI_RECT_FIELDS
    /// A label child "Text" filling the button; none when empty.
    std::string text{};
    Color color = Color::white();
    std::shared_ptr<const Sprite> sprite{};
    Transition transition = Transition::ColorTint;
    bool interactable = true;
    float fontSize = 28.0f;
    Color textColor = Color::black();
};

struct ToggleSettings {
    PHONESTORY_UI_RECT_FIELDS
    bool isOn = false;
    /// A label child "Label" beside the box; none when empty.
    std::string text{};
    bool interactable = true;
};

struct SliderSettings {
    PHONESTORY_UI_RECT_FIELDS
    float minValue = 0.0f;
    float maxValue = 1.0f;
    float value = 0.0f;
    bool wholeNumbers = false;
    SliderDirection direction = SliderDirection::LeftToRight;
    bool interactable = true;
};

struct DropdownSettings {
    PHONESTORY_UI_RECT_FIELDS
    std::vector<std::string> options{};
    int value = 0;
    float fontSize = 28.0f;
    bool interactable = true;
};

/// A root canvas (RectTransform, Canvas, CanvasScaler).
Canvas& makeCanvas(Engine& engine, const CanvasSettings& settings = {});
/// An object with only a RectTransform (default size 100 × 100).
RectTransform& makePanel(Parent parent, const RectSettings& settings = {});
/// Default size 100 × 100.
Image& makeImage(Parent parent, const ImageSettings& settings = {});
/// Default size 160 × 40.
Label& makeLabel(Parent parent, const LabelSettings& settings = {});
RichLabel& makeRichLabel(Parent parent, const RichLabelSettings& settings = {});
/// An image (the target graphic) with a button, and the label child. Default size 160 × 40.
Button& makeButton(Parent parent, const ButtonSettings& settings = {});
/// A box image with a "Checkmark" image child as the toggle's graphic. Default size 40 × 40.
Toggle& makeToggle(Parent parent, const ToggleSettings& settings = {});
/// "Background", "Fill" and "Handle" images under the slider. Default size 160 × 20.
Slider& makeSlider(Parent parent, const SliderSettings& settings = {});
/// An image with the dropdown and a "Label" caption child. Default size 160 × 40.
Dropdown& makeDropdown(Parent parent, const DropdownSettings& settings = {});

}  // namespace engine::ui
