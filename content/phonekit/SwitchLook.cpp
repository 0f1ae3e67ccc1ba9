/*
 * Copies a toggle's value to whichever parts are set.
 */
#include "content/phonekit/SwitchLook.h"

#include "content/phonekit/PhoneTheme.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RichLabel.h"
#include "engine/ui/Toggle.h"

namespace content {

void SwitchLook::onUpdate() {
    if (!toggle) {
        return;
    }
    const bool on = toggle->isOn();
    if (track) {
        track->color = on ? PhoneTheme::on : PhoneTheme::off;
    }
    if (knob) {
        // Anchor and pivot move together, so the 3 units count from the knob's near edge: 30 units
        // wide on a 64-unit track, it spans 3 to 33 or 31 to 61.
        const float end = on ? 1.0f : 0.0f;
        knob->anchorMin.x = end;
        knob->anchorMax.x = end;
        knob->pivot.x = end;
        knob->anchoredPosition.x = on ? -3.0f : 3.0f;
    }
    if (state) {
        state->setText(on ? "On" : "Off");
    }
}

}  // namespace content
