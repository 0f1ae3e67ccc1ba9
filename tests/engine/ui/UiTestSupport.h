#pragma once

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/PointerHandlers.h"
#include "engine/ui/UiBuilder.h"

namespace engine::ui::testing {

using Journal = std::vector<std::string>;

/// Writes "<object name>.<event>" for the pointer events of the interfaces it takes.
template <class... Handlers>
class Probe : public Component, public Handlers... {
public:
    explicit Probe(Journal* journal = nullptr) : journal(journal) {}
    // Not marked override: which of the handler functions below override depends on the
    // interfaces taken, and marking only some would be inconsistent.
    std::unique_ptr<Component> clone() const { return std::make_unique<Probe>(*this); }
    std::string_view typeName() const { return "Probe"; }

    Journal* journal;
    PointerEventData last{};

    void onPointerDown(PointerEventData& e) { note("down", e); }
    void onPointerUp(PointerEventData& e) { note("up", e); }
    void onPointerClick(PointerEventData& e) { note("click", e); }
    void onInitializePotentialDrag(PointerEventData& e) { note("potential", e); }
    void onBeginDrag(PointerEventData& e) { note("begin", e); }
    void onDrag(PointerEventData& e) { note("drag", e); }
    void onEndDrag(PointerEventData& e) { note("end", e); }
    void onScroll(PointerEventData& e) { note("scroll", e); }
    void onPointerEnter(PointerEventData& e) { note("enter", e); }
    void onPointerExit(PointerEventData& e) { note("exit", e); }

private:
    void note(const char* what, const PointerEventData& e) {
        last = e;
        if (journal != nullptr) {
            journal->push_back(object().name() + "." + what);
        }
    }
};

using ClickProbe = Probe<PointerClickHandler>;
using PressProbe = Probe<PointerDownHandler, PointerUpHandler>;
using DragProbe = Probe<BeginDragHandler, DragHandler, EndDragHandler>;
using HoverProbe = Probe<PointerEnterHandler, PointerExitHandler>;
using ScrollProbe = Probe<ScrollHandler>;
using EveryProbe = Probe<PointerDownHandler, PointerUpHandler, PointerClickHandler,
                         InitializePotentialDragHandler, BeginDragHandler, DragHandler,
                         EndDragHandler, ScrollHandler, PointerEnterHandler, PointerExitHandler>;

/// An engine with a 540 × 960 screen and a root canvas of the same reference size (scale 1,
/// so screen pixels and canvas units agree; the canvas centre is the screen point 270, 480).
class UiTest : public ::testing::Test {
protected:
    UiTest() {
        engine.application().setScreenSize(540, 960);
        canvas = &makeCanvas(engine, {.referenceResolution = {540, 960}});
    }

    /// The screen point of a canvas-local point.
    static Vec2 at(float x, float y) { return {270.0f + x, 480.0f + y}; }

    EventSystem& events() { return EventSystem::of(engine); }
    void frame() { engine.step(0.016); }
    void tap(Vec2 p, int id = 0) {
        events().pointerDown(id, PointerButton::Primary, p);
        events().pointerUp(id, PointerButton::Primary, p);
        frame();
    }
    /// Presses at `from`, moves in `steps` equal moves to `to` and releases there, one frame.
    void drag(Vec2 from, Vec2 to, int steps = 4, int id = 0) {
        events().pointerDown(id, PointerButton::Primary, from);
        for (int i = 1; i <= steps; ++i) {
            const float k = static_cast<float>(i) / static_cast<float>(steps);
            events().pointerMove(id, from + (to - from) * k);
        }
        events().pointerUp(id, PointerButton::Primary, to);
        frame();
    }

    Journal journal;  // before the engine: its teardown may still run handlers' hooks
    Engine engine;
    Canvas* canvas = nullptr;
};

}  // namespace engine::ui::testing
