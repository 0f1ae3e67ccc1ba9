/*
 * Computes the pixels per canvas unit from the screen size and the settings, with 1 standing in
 * for unusable values.
 */
#include "engine/ui/CanvasScaler.h"

#include <algorithm>
#include <cmath>

namespace engine::ui {

float CanvasScaler::scaleFor(int screenWidth, int screenHeight) const {
    auto sane = [](float s) { return std::isfinite(s) && s > 0.0f ? s : 1.0f; };
    if (uiScaleMode == ScaleMode::ConstantPixelSize) {
        return sane(scaleFactor);
    }
    const float rw = referenceResolution.x;
    const float rh = referenceResolution.y;
    // Written as negated comparisons so that a NaN reference size is caught too.
    if (!(rw > 0.0f) || !(rh > 0.0f) || screenWidth <= 0 || screenHeight <= 0) {
        return 1.0f;
    }
    const float ratioW = static_cast<float>(screenWidth) / rw;
    const float ratioH = static_cast<float>(screenHeight) / rh;
    switch (screenMatchMode) {
        case ScreenMatchMode::Expand:
            return sane(std::min(ratioW, ratioH));
        case ScreenMatchMode::Shrink:
            return sane(std::max(ratioW, ratioH));
        case ScreenMatchMode::MatchWidthOrHeight:
            break;
    }
    const float m =
        std::isfinite(matchWidthOrHeight) ? std::clamp(matchWidthOrHeight, 0.0f, 1.0f) : 0.0f;
    const float logW = std::log2(ratioW);
    const float logH = std::log2(ratioH);
    // Blending logarithms treats doubling and halving as equal opposites: ratios 2 and 0.5 at m =
    // 0.5 give 2 to the power 0, so 1, where a plain average would give 1.25.
    return sane(std::exp2(logW + (logH - logW) * m));
}

}  // namespace engine::ui
