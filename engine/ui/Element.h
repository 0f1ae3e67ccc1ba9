#pragma once

#include "engine/core/Component.h"

namespace engine::ui {

/// What a UI element is, so the canvas walk tells its parts apart without casting.
enum class ElementKind { RectTransform, CanvasGroup, Graphic, Canvas, Mask };

/// The base of the components that make up a canvas tree: rectangle transforms, canvas
/// groups, graphics, canvases and masks. Controls (buttons, sliders ...) are plain components.
class Element : public Component {
public:
    virtual ElementKind elementKind() const = 0;
};

/// The component as a UI element, or null when it is none. Faster than dynamic_cast on the
/// hot paths (hit tests, group checks every frame): the answer for each concrete type is
/// worked out once per thread and remembered by its type_info.
Element* asElement(Component& component);
const Element* asElement(const Component& component);

}  // namespace engine::ui
