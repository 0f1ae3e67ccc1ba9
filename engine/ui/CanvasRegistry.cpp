/*
 * Keeps a duplicate-free list of canvases and sorts the root ones for drawing. Root status and
 * sort keys are worked out anew on each request, so a moved canvas or a changed sortOrder needs no
 * notice to the registry.
 */
#include "engine/ui/CanvasRegistry.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/ui/Canvas.h"

namespace engine::ui {

namespace {

/// Hierarchy position of an object: its scene (kept objects first) and the sibling index of
/// every object on the way from its root down to it. Comparing two keys compares hierarchy
/// order.
std::vector<int> hierarchyKey(Engine& engine, const SceneObject& object) {
    // Collected from the object up to its root, then reversed so the scene flag leads. Sibling
    // index 2 under a root with index 1, outside the kept objects, gives {1, 1, 2}; its parent's
    // {1, 1} is a prefix and sorts before it.
    std::vector<int> key;
    for (const SceneObject* o = &object; o != nullptr; o = o->parent()) {
        key.push_back(o->siblingIndex());
    }
    key.push_back(&object.scene() == &engine.keptObjects() ? 0 : 1);
    std::reverse(key.begin(), key.end());
    return key;
}

}  // namespace

CanvasRegistry::CanvasRegistry(Engine& engine) : engine_(engine) {}

CanvasRegistry& CanvasRegistry::of(Engine& engine) {
    return engine.service<CanvasRegistry>();
}

void CanvasRegistry::add(Canvas& canvas) {
    if (std::find(canvases_.begin(), canvases_.end(), &canvas) == canvases_.end()) {
        canvases_.push_back(&canvas);
    }
}

void CanvasRegistry::remove(Canvas& canvas) {
    std::erase(canvases_, &canvas);
}

void CanvasRegistry::rootCanvasesInDrawOrder(std::vector<Canvas*>& out) const {
    out.clear();
    for (Canvas* c : canvases_) {
        if (c->isRootCanvas()) {
            out.push_back(c);
        }
    }
    if (out.size() < 2) {
        return;
    }
    struct Keyed {
        Canvas* canvas;
        std::vector<int> key;
    };
    // Keys are built once per canvas, since building one inside the comparison would repeat the
    // walk up the parents.
    std::vector<Keyed> keyed;
    keyed.reserve(out.size());
    for (Canvas* c : out) {
        keyed.push_back({c, hierarchyKey(engine_, c->object())});
    }
    // Stable, so canvases equal in both sortOrder and key stay in listing order.
    std::stable_sort(keyed.begin(), keyed.end(), [](const Keyed& a, const Keyed& b) {
        if (a.canvas->sortOrder != b.canvas->sortOrder) {
            return a.canvas->sortOrder < b.canvas->sortOrder;
        }
        return a.key < b.key;
    });
    for (std::size_t i = 0; i < keyed.size(); ++i) {
        out[i] = keyed[i].canvas;
    }
}

}  // namespace engine::ui
