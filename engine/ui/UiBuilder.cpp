/*
 * Builds ready-to-use UI objects from settings structs. Apart from the canvas, which sets up its
 * own object, each maker gets a laid-out object from makeRectObject, adds its components and child
 * objects, and returns the main component by reference. Composite controls reuse the simpler
 * makers for their parts. They wire up the graphics before applying state, because setting the
 * state of a control may redraw those graphics at once.
 */
#include "engine/ui/UiBuilder.h"

#include "engine/core/Engine.h"

namespace engine::ui {

namespace {

/// A new object under `parent` with a RectTransform laid out by the rectangle fields of any
/// settings struct.
template <class Settings>
SceneObject& makeRectObject(Parent parent, const Settings& s, const char* kind, Vec2 size) {
    // `kind` is the fallback for an empty name, so an unnamed button is called "Button".
    SceneObject& o =
        parent.object.engine().createObject(s.name.empty() ? kind : s.name, &parent.object);
    auto& rt = o.addComponent<RectTransform>();
    // With `stretch` on, the anchors in the settings are ignored and the object spans its whole
    // parent.
    rt.anchorMin = s.stretch ? Vec2{0.0f, 0.0f} : s.anchorMin;
    rt.anchorMax = s.stretch ? Vec2{1.0f, 1.0f} : s.anchorMax;
    rt.pivot = s.pivot;
    rt.anchoredPosition = s.anchoredPosition;
    // An explicit size wins even when stretching, where it is a difference from the parent's size:
    // {-20, 0} gives a rectangle 20 units narrower than the parent. Without one, a stretched
    // object matches its parent and an unstretched one gets the maker's default.
    rt.sizeDelta = s.size.value_or(s.stretch ? Vec2{} : size);
    rt.localScale = s.scale;
    // This happens before the calling maker adds its own components, so with `active` off they are
    // added to an object that is already inactive.
    if (!s.active) {
        o.setActive(false);
    }
    return o;
}

// The label takes no pointer hits, so its text does not cover the graphic of the control it sits
// on. With the default insets it fills the parent exactly.
Label& addLabelChild(SceneObject& parent, const char* name, const std::string& text, float fontSize,
                     Color color, Vec2 insetMin = {}, Vec2 insetMax = {}) {
    Label& label = makeLabel(parent, {.name = name,
                                      .stretch = true,
                                      .text = text,
                                      .fontSize = fontSize,
                                      .color = color,
                                      .raycastTarget = false});
    label.rectTransform().stretchToParent(insetMin, insetMax);
    return label;
}

}  // namespace

// The RectTransform keeps its default values here; the scale settings go to a scaler on the same
// object as the canvas.
Canvas& makeCanvas(Engine& engine, const CanvasSettings& settings) {
    SceneObject& o = engine.createObject(settings.name, settings.parent);
    o.addComponent<RectTransform>();
    auto& canvas = o.addComponent<Canvas>();
    canvas.sortOrder = settings.sortOrder;
    auto& scaler = o.addComponent<CanvasScaler>();
    scaler.uiScaleMode = settings.scaleMode;
    scaler.referenceResolution = settings.referenceResolution;
    scaler.matchWidthOrHeight = settings.matchWidthOrHeight;
    return canvas;
}

// makeRectObject has just added the RectTransform, so the lookup finds it. A panel has no graphic
// of its own and serves to group or place children.
RectTransform& makePanel(Parent parent, const RectSettings& settings) {
    return *makeRectObject(parent, settings, "Panel", {100.0f, 100.0f})
                .getComponent<RectTransform>();
}

Image& makeImage(Parent parent, const ImageSettings& settings) {
    SceneObject& o = makeRectObject(parent, settings, "Image", {100.0f, 100.0f});
    auto& image = o.addComponent<Image>();
    image.color = settings.color;
    image.sprite = settings.sprite;
    image.preserveAspect = settings.preserveAspect;
    image.raycastTarget = settings.raycastTarget;
    return image;
}

RichLabel& makeRichLabel(Parent parent, const RichLabelSettings& settings) {
    SceneObject& o = makeRectObject(parent, settings, "Text", {300.0f, 100.0f});
    auto& label = o.addComponent<RichLabel>(settings.text);
    label.fontSize = settings.fontSize;
    label.alignment = settings.alignment;
    label.color = settings.color;
    label.raycastTarget = settings.raycastTarget;
    label.spriteAsset = settings.spriteAsset;
    return label;
}

Label& makeLabel(Parent parent, const LabelSettings& settings) {
    SceneObject& o = makeRectObject(parent, settings, "Label", {160.0f, 40.0f});
    auto& label = o.addComponent<Label>(settings.text);
    label.fontSize = settings.fontSize;
    label.alignment = settings.alignment;
    label.color = settings.color;
    label.raycastTarget = settings.raycastTarget;
    return label;
}

Button& makeButton(Parent parent, const ButtonSettings& settings) {
    SceneObject& o = makeRectObject(parent, settings, "Button", {160.0f, 40.0f});
    auto& image = o.addComponent<Image>();
    image.color = settings.color;
    image.sprite = settings.sprite;
    auto& button = o.addComponent<Button>();
    // The target and the transition are set before setInteractable, which applies the tint at
    // once; a button made non-interactable thus shows its state on this image and by the chosen
    // transition.
    button.targetGraphic = image;
    button.transition = settings.transition;
    button.setInteractable(settings.interactable);
    // With an empty text there is no "Text" child at all, so code that looks for one must expect
    // it to be missing.
    if (!settings.text.empty()) {
        addLabelChild(o, "Text", settings.text, settings.fontSize, settings.textColor);
    }
    return button;
}

Toggle& makeToggle(Parent parent, const ToggleSettings& settings) {
    SceneObject& o = makeRectObject(parent, settings, "Toggle", {40.0f, 40.0f});
    auto& box = o.addComponent<Image>();
    auto& toggle = o.addComponent<Toggle>();
    toggle.targetGraphic = box;
    Image& mark = makeImage(
        o, {.name = "Checkmark", .stretch = true, .color = Color::black(), .raycastTarget = false});
    // The mark is inset by 6 units on every side: in the default 40 by 40 box it measures 28 by
    // 28.
    mark.rectTransform().stretchToParent({6.0f, 6.0f}, {6.0f, 6.0f});
    // The toggle enables this graphic only while it is on, so the mark is assigned before the
    // state is set. The silent setter keeps construction from raising onValueChanged.
    toggle.graphic = mark;
    toggle.setIsOnWithoutNotify(settings.isOn);
    toggle.setInteractable(settings.interactable);
    if (!settings.text.empty()) {
        // Both anchors lie on the box's right edge and the pivot is on the label's left side, so
        // the text starts 10 units to the right of the box. For a box 40 wide it covers 50 to 350,
        // measured from the box's left edge; the height of 0 means the same height as the box.
        makeLabel(o, {.name = "Label",
                      .anchorMin = {1.0f, 0.0f},
                      .anchorMax = {1.0f, 1.0f},
                      .pivot = {0.0f, 0.5f},
                      .anchoredPosition = {10.0f, 0.0f},
                      .size = Vec2{300.0f, 0.0f},
                      .text = settings.text,
                      .alignment = LabelAlignment::Left,
                      .raycastTarget = false});
    }
    return toggle;
}

Slider& makeSlider(Parent parent, const SliderSettings& settings) {
    SceneObject& o = makeRectObject(parent, settings, "Slider", {160.0f, 20.0f});
    makeImage(o, {.name = "Background", .stretch = true, .color = {0.8f, 0.8f, 0.8f, 1.0f}});
    Image& fill = makeImage(o, {.name = "Fill",
                                .stretch = true,
                                .color = {0.3f, 0.5f, 0.9f, 1.0f},
                                .raycastTarget = false});
    // The handle travels in an area inset by half its width at each end, so that at 0 and at 1
    // it ends flush with the track instead of hanging past it; the slider maps the pointer
    // onto that same area.
    constexpr float HandleWidth = 20.0f;
    // The negative width shortens the stretched area: on a track 160 wide it is 140, so the centre
    // of the handle runs from 10 to 150 and its edges from 0 to 160.
    RectTransform& slideArea = makePanel(
        o, {.name = "Handle Slide Area", .size = Vec2{-HandleWidth, 0.0f}, .stretch = true});
    Image& handle = makeImage(slideArea, {.name = "Handle",
                                          .size = Vec2{HandleWidth, 0.0f},
                                          .stretch = true,
                                          .color = Color::white()});
    auto& slider = o.addComponent<Slider>();
    slider.direction = settings.direction;
    slider.fillRect = fill.rectTransform();
    slider.handleRect = handle.rectTransform();
    slider.targetGraphic = handle;
    // The range and whole-number setting come before the value, which is clamped on arrival. With
    // a range of 0 to 10, a value of 5 set first would be cut to the default maximum of 1 and stay
    // there when the range grew.
    slider.setMinValue(settings.minValue);
    slider.setMaxValue(settings.maxValue);
    slider.setWholeNumbers(settings.wholeNumbers);
    slider.setValueWithoutNotify(settings.value);
    slider.setInteractable(settings.interactable);
    return slider;
}

Dropdown& makeDropdown(Parent parent, const DropdownSettings& settings) {
    SceneObject& o = makeRectObject(parent, settings, "Dropdown", {160.0f, 40.0f});
    auto& image = o.addComponent<Image>();
    auto& dropdown = o.addComponent<Dropdown>();
    dropdown.targetGraphic = image;
    // The caption starts empty, inset by 10 units at the left and right, and is assigned before
    // refreshShownValue runs. The options go in ahead of the value, and the value is set without
    // notifying.
    dropdown.captionText = addLabelChild(o, "Label", "", settings.fontSize, Color::black(),
                                         {10.0f, 0.0f}, {10.0f, 0.0f});
    dropdown.addOptions(settings.options);
    dropdown.setValueWithoutNotify(settings.value);
    dropdown.refreshShownValue();
    dropdown.setInteractable(settings.interactable);
    return dropdown;
}

}  // namespace engine::ui
