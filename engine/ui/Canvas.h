#pragma once

#include "engine/core/Ref.h"
#include "engine/ui/Camera.h"
#include "engine/ui/Element.h"
#include "engine/ui/Geometry.h"
#include "engine/ui/RectTransform.h"

namespace engine::ui {

/// The root of a UI tree drawn over the screen (a screen-space canvas).
///
/// A root canvas is a Canvas with no enabled Canvas above it. Its rectangle covers the whole
/// screen (Application::screenWidth() × screenHeight() pixels) and measures
/// screen size / scaleFactor() canvas units, so one canvas unit is scaleFactor() pixels. A
/// Canvas below another canvas adds nothing: its object is laid out like any other.
///
/// Draw order: root canvases by `sortOrder` (higher on top), equal orders by hierarchy order
/// (kept objects first, then the active scene; later on top); inside a canvas, hierarchy order
/// (a later graphic is drawn later, on top). Pointer hits test the topmost first.
///
/// While enabled and active, a canvas is listed in the engine's CanvasRegistry.
class Canvas final : public Element {
    PHONESTORY_COMPONENT(Canvas)
public:
    int sortOrder = 0;
    /// The camera pointer events report for this canvas; missing for screen-space canvases.
    Ref<Camera> worldCamera;

    ElementKind elementKind() const override { return ElementKind::Canvas; }

    /// Screen pixels per canvas unit: the CanvasScaler's factor when an enabled scaler sits on
    /// this object, else 1. Always positive.
    float scaleFactor() const;
    /// The canvas's size in canvas units.
    Vec2 size() const;
    /// The placement of the canvas's own rectangle (the pivot of its RectTransform counts,
    /// 0.5/0.5 without one).
    ScreenPlacement rootPlacement() const;

    /// True when no enabled Canvas lies above this one.
    bool isRootCanvas() const;
    /// The root canvas above (or of) this canvas.
    const Canvas& rootCanvas() const;
    /// The topmost enabled Canvas on `object` or above it, or null.
    static Canvas* rootCanvasOf(const SceneObject& object);

    void onEnable() override;
    void onDisable() override;
};

}  // namespace engine::ui
