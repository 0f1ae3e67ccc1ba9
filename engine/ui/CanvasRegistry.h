#pragma once

#include <vector>

namespace engine {
class Engine;
}

namespace engine::ui {

class Canvas;

/// The canvases of an engine run that are enabled and active, for the event system and the
/// renderer. Canvases add and remove themselves as they are enabled and disabled; pointers
/// stay valid while they are listed. Reach it with `CanvasRegistry::of(engine)`.
class CanvasRegistry {
public:
    explicit CanvasRegistry(Engine& engine);
    static CanvasRegistry& of(Engine& engine);

    void add(Canvas& canvas);
    void remove(Canvas& canvas);
    /// Listed canvases in the order they were enabled.
    const std::vector<Canvas*>& canvases() const { return canvases_; }

    /// Fills `out` with the listed root canvases in draw order, bottom first (see Canvas).
    void rootCanvasesInDrawOrder(std::vector<Canvas*>& out) const;

private:
    Engine& engine_;
    std::vector<Canvas*> canvases_;
};

}  // namespace engine::ui
