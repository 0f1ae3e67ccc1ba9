#pragma once

#include "engine/core/Component.h"

namespace engine::ui {

/// What a UI element is, so the canvas walk tells its parts apart with one cast per component.
enum class ElementKind { RectTransform, CanvasGroup, Graphic, Canvas };

/// The base of the components that make up a canvas tree: rectangle transforms, canvas
/// groups, graphics and canvases. Controls (buttons, sliders ...) are plain components.
class Element : public Component {
public:
    virtual ElementKind elementKind() const = 0;
};

}  // namespace engine::ui
