#pragma once

#include "engine/ui/Color.h"

namespace content {

/// The colours the Marrowgate phone's screens share.
struct PhoneColours {
    /// Texts on the dark screens.
    static constexpr engine::ui::Color lightText{0.90f, 0.92f, 0.96f, 1.0f};
    /// Contact rows and the buttons of the dark screens.
    static constexpr engine::ui::Color button{0.16f, 0.22f, 0.34f, 0.92f};
};

}  // namespace content
