/*
 * Works out the colour a graphic is drawn with and finds its object's RectTransform, adding one
 * when missing, which onCreate does up front for its side effect.
 */
#include "engine/ui/Graphic.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/RectTransform.h"

namespace engine::ui {

Color Graphic::drawnColor(float groupAlpha) const {
    Color c = color * tint_;
    c.a *= groupAlpha;
    return c;
}

RectTransform& Graphic::rectTransform() {
    if (auto* rt = object().getComponent<RectTransform>()) {
        return *rt;
    }
    return object().addComponent<RectTransform>();
}

void Graphic::onCreate() {
    rectTransform();
}

}  // namespace engine::ui
