/*
 * Works out a canvas's scale, size and placement from the current screen on each call, so a resize
 * needs no update step. Root lookups walk the parent chain, and enabling or disabling keeps the
 * engine's canvas list in step.
 */
#include "engine/ui/Canvas.h"

#include "engine/core/Engine.h"
#include "engine/ui/CanvasRegistry.h"
#include "engine/ui/CanvasScaler.h"

namespace engine::ui {

float Canvas::scaleFactor() const {
    const auto* scaler = object().getComponent<CanvasScaler>();
    if (scaler == nullptr || !scaler->enabled()) {
        return 1.0f;
    }
    const auto& app = engine().application();
    return scaler->scaleFor(app.screenWidth(), app.screenHeight());
}

Vec2 Canvas::size() const {
    const auto& app = engine().application();
    return Vec2{static_cast<float>(app.screenWidth()), static_cast<float>(app.screenHeight())} /
           scaleFactor();
}

ScreenPlacement Canvas::rootPlacement() const {
    const auto& app = engine().application();
    const Vec2 screen{static_cast<float>(app.screenWidth()),
                      static_cast<float>(app.screenHeight())};
    const float scale = scaleFactor();
    const Vec2 units = screen / scale;
    Vec2 pivot{0.5f, 0.5f};
    if (const auto* rt = object().getComponent<RectTransform>()) {
        pivot = rt->pivot;
    }
    ScreenPlacement out;
    // The rectangle is relative to the pivot. A 1080 by 1920 screen at scale 2 with a centred
    // pivot gives -270, -480, 540, 960 in canvas units, and an origin at pixel 540, 960.
    out.rect = {-pivot.x * units.x, -pivot.y * units.y, units.x, units.y};
    out.origin = screen.scaled(pivot);
    out.scale = scale;
    return out;
}

Canvas* Canvas::rootCanvasOf(const SceneObject& object) {
    Canvas* root = nullptr;
    for (const SceneObject* o = &object; o != nullptr; o = o->parent()) {
        if (auto* c = o->getComponent<Canvas>(); c != nullptr && c->enabled()) {
            // Overwritten on the way up, so the topmost match wins.
            root = c;
        }
    }
    return root;
}

bool Canvas::isRootCanvas() const {
    // Starts at the parent, so the canvas does not count itself.
    const SceneObject* parent = object().parent();
    return parent == nullptr || rootCanvasOf(*parent) == nullptr;
}

const Canvas& Canvas::rootCanvas() const {
    const Canvas* root = rootCanvasOf(object());
    // Falls back to itself when it is disabled and has no enabled canvas above.
    return root != nullptr ? *root : *this;
}

void Canvas::onEnable() {
    CanvasRegistry::of(engine()).add(*this);
}

void Canvas::onDisable() {
    if (auto* registry = engine().findService<CanvasRegistry>()) {
        registry->remove(*this);
    }
}

}  // namespace engine::ui
