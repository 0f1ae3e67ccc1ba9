/*
 * Holds the colours, heights and text sizes that the phone's builders read as compile-time
 * constants, so no theme object has to be created or passed around. Colours are red, green, blue
 * and alpha from 0 to 1.
 */
#pragma once

#include "engine/ui/Color.h"

namespace content {

/// The look every scene's phone shares: a dark messenger theme on a 540 × 960 canvas.
/// Lengths are canvas units.
struct PhoneTheme {
    static constexpr engine::ui::Color background{0.06f, 0.07f, 0.09f, 1.0f};
    static constexpr engine::ui::Color surface{0.11f, 0.12f, 0.15f, 1.0f};
    static constexpr engine::ui::Color raised{0.16f, 0.18f, 0.22f, 1.0f};
    static constexpr engine::ui::Color bar{0.0f, 0.0f, 0.0f, 0.35f};
    static constexpr engine::ui::Color text{0.95f, 0.96f, 0.98f, 1.0f};
    static constexpr engine::ui::Color mutedText{0.62f, 0.66f, 0.73f, 1.0f};
    static constexpr engine::ui::Color accent{0.18f, 0.50f, 0.93f, 1.0f};
    static constexpr engine::ui::Color received{0.17f, 0.19f, 0.23f, 1.0f};
    static constexpr engine::ui::Color sent{0.18f, 0.50f, 0.93f, 1.0f};
    static constexpr engine::ui::Color badge{0.90f, 0.28f, 0.30f, 1.0f};
    static constexpr engine::ui::Color heart{1.0f, 0.30f, 0.43f, 1.0f};
    static constexpr engine::ui::Color on{0.20f, 0.78f, 0.35f, 1.0f};
    static constexpr engine::ui::Color off{0.30f, 0.32f, 0.37f, 1.0f};
    // The banner is light with dark text, the reverse of the other surfaces, so these two colours
    // have to change together.
    static constexpr engine::ui::Color banner{0.96f, 0.96f, 0.98f, 0.98f};
    static constexpr engine::ui::Color bannerText{0.08f, 0.09f, 0.11f, 1.0f};
    static constexpr engine::ui::Color transparent{0.0f, 0.0f, 0.0f, 0.0f};

    // Also the inset of the home screen and the app screens, so a change moves them along with the
    // bar.
    static constexpr float statusBarHeight = 36.0f;
    static constexpr float headerHeight = 84.0f;
    static constexpr float margin = 16.0f;
    static constexpr float bodyText = 22.0f;
    static constexpr float smallText = 16.0f;
    static constexpr float titleText = 30.0f;
};

}  // namespace content
