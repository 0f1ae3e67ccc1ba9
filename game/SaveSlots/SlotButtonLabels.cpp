/*
 * Puts a slot summary on a button, with the time stamp hidden on plain labels.
 */
#include "SaveSlots/SlotButtonLabels.h"

#include "SaveSlots/SaveHelper.h"
#include "Scripts/TextMatching.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/RichLabel.h"

std::string SlotButtonLabels::plainText(const std::string& summary) {
    const std::string_view text(summary);
    // With "Slot 3", a line break and "Time: 14:05K14:05:09", the result ends at "14:05". Without
    // a marker, find gives npos and substr keeps the whole text, as for "-empty-".
    return std::string(
        TextMatching::trimmedEnd(text.substr(0, text.find(SaveHelper::SummaryTimeMarker))));
}

void SlotButtonLabels::show(const engine::ui::Button& button, const std::string& summary) {
    const engine::SceneObject& object = button.object();
    if (auto* label = object.getComponentInChildren<engine::ui::Label>()) {
        label->setText(plainText(summary));
    }
    if (auto* rich = object.getComponentInChildren<engine::ui::RichLabel>()) {
        rich->setText(summary);
    }
}
