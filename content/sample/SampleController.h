#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"

namespace content {

/// The sample scene's behaviour: its buttons paint the swatch red, green or blue and count the
/// taps; Space paints the next colour, Escape quits. The tap count is kept in the preference
/// store under "SampleTaps" (the player flushes it at quit and pause), so it carries over to
/// the next run.
class SampleController : public engine::Component {
    PHONESTORY_COMPONENT(SampleController)
public:
    engine::Ref<engine::ui::Image> swatch;
    engine::Ref<engine::ui::Label> counter;

    void showRed() { show(0); }
    void showGreen() { show(1); }
    void showBlue() { show(2); }

    void onStart() override;
    void onUpdate() override;

    /// The swatch's colours, in the order Space walks them.
    static engine::ui::Color colour(int index);
    static constexpr const char* TapsKey = "SampleTaps";

private:
    void show(int index);
    void showCount();

    int shown_ = -1;
    int taps_ = 0;
};

}  // namespace content
