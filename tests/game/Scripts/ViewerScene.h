#pragma once

#include <memory>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "GameFixture.h"
#include "Scripts/GalleryViewer.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Texture.h"
#include "engine/ui/UiBuilder.h"

namespace gametest {

/// A picture of `width` × `height` pixels named `name`.
inline std::shared_ptr<const engine::ui::Sprite> picture(const std::string& name, int width = 64,
                                                         int height = 64) {
    auto texture = engine::ui::Texture::create(name, width, height);
    auto sprite = engine::ui::Sprite::fromTexture(texture);
    sprite->setName(name);
    return sprite;
}

inline std::vector<std::shared_ptr<const engine::ui::Sprite>> pictures(int count) {
    std::vector<std::shared_ptr<const engine::ui::Sprite>> out;
    for (int i = 0; i < count; ++i) {
        out.push_back(picture(fmt::format("P{}", i)));
    }
    return out;
}

/// A 540 × 960 screen whose canvas has the same size, so a screen pixel is a canvas unit. The
/// viewer panel "Viewer" fills the canvas with a half-transparent black background and holds
/// the stretched display image "Image" and the two arrows near the bottom corners. The
/// viewer's object is active after the build, before any Open.
class ViewerFixture : public GameFixture {
protected:
    static constexpr engine::ui::Vec2 kCentre{270.0f, 480.0f};
    static constexpr engine::ui::Color kBase{0.0f, 0.0f, 0.0f, 0.8f};

    ViewerFixture() { engine.application().setScreenSize(540, 960); }

    engine::ui::EventSystem& pointer() { return engine::ui::EventSystem::of(engine); }

    void buildViewer() {
        scene("Viewer", [this](engine::Engine& e) {
            makeViewer(engine::ui::makeCanvas(e, {.referenceResolution = {540, 960}}));
        });
        frame();
    }

    /// Makes the viewer panel under `canvas`; inside a scene builder.
    GalleryViewer& makeViewer(engine::ui::Canvas& canvas, bool active = true) {
        namespace ui = engine::ui;
        auto& panel = ui::makeImage(
            canvas, {.name = "Viewer", .stretch = true, .active = active, .color = kBase});
        auto& image = ui::makeImage(panel, {.name = "Image", .stretch = true});
        auto& left = ui::makeButton(
            panel, {.name = "Left", .anchoredPosition = {-200, -400}, .size = ui::Vec2{80, 80}});
        auto& right = ui::makeButton(
            panel, {.name = "Right", .anchoredPosition = {200, -400}, .size = ui::Vec2{80, 80}});
        auto& v = panel.object().addComponent<GalleryViewer>();
        v.displayImage = image;
        v.swipeLeftButton = left;
        v.swipeRightButton = right;
        viewer = v;
        displayImage = image;
        leftArrow = left;
        rightArrow = right;
        background = panel;
        return v;
    }

    void open(int count, int start = 0) {
        closedCount = 0;
        viewer->Open(gametest::pictures(count), start, [this] { ++closedCount; });
    }

    float alpha(const engine::Ref<engine::ui::Button>& b) const {
        auto* g = b->object().getComponent<engine::ui::CanvasGroup>();
        return g == nullptr ? 1.0f : g->alpha;
    }
    std::string shown() const {
        return displayImage->sprite ? displayImage->sprite->name() : std::string("none");
    }
    engine::ui::Vec2 imagePosition() const {
        return displayImage->rectTransform().anchoredPosition;
    }
    float imageScale() const { return displayImage->rectTransform().localScale; }
    bool isOpen() const { return viewer->object().activeSelf(); }

    // Pointer input; each call runs one frame so the event system handles it.
    void tap(engine::ui::Vec2 at, engine::ui::Vec2 release = {-1, -1}) {
        if (release.x < 0) {
            release = at;
        }
        pointer().pointerDown(0, engine::ui::PointerButton::Primary, at);
        pointer().pointerUp(0, engine::ui::PointerButton::Primary, release);
        frame();
    }
    void mouseClick(engine::ui::PointerButton button, engine::ui::Vec2 at) {
        pointer().pointerDown(engine::ui::EventSystem::MousePointerId, button, at);
        pointer().pointerUp(engine::ui::EventSystem::MousePointerId, button, at);
        frame();
    }
    void wheel(float raw) {
        pointer().scroll(kCentre, {0.0f, raw});
        frame();
    }
    /// A one-finger drag from the centre: the first move by `first`, then to `to` (relative
    /// to the centre), then released there.
    void drag(engine::ui::Vec2 first, engine::ui::Vec2 to, bool release = true) {
        pointer().dragThreshold = 1.0f;
        pointer().pointerDown(0, engine::ui::PointerButton::Primary, kCentre);
        pointer().pointerMove(0, kCentre + first);
        pointer().pointerMove(0, kCentre + to);
        if (release) {
            pointer().pointerUp(0, engine::ui::PointerButton::Primary, kCentre + to);
        }
        frame();
    }

    engine::Ref<GalleryViewer> viewer;
    engine::Ref<engine::ui::Image> displayImage;
    engine::Ref<engine::ui::Image> background;
    engine::Ref<engine::ui::Button> leftArrow;
    engine::Ref<engine::ui::Button> rightArrow;
    int closedCount = 0;
};

}  // namespace gametest
