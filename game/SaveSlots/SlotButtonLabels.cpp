/*
 * Writes a slot summary onto a button, shortened for plain labels and whole for rich ones.
 */
#include "SaveSlots/SlotButtonLabels.h"

#include "SaveSlots/SaveHelper.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/RichLabel.h"

std::string SlotButtonLabels::plainText(const std::string& summary) {
    // "Slot 3 K14:05:09" becomes "Slot 3". Without a marker, find returns npos and substr keeps
    // the whole text.
    std::string text = summary.substr(0, summary.find(SaveHelper::SummaryTimeMarker));
    const auto end = text.find_last_not_of(" \t\r\n\v\f");
    // Text that is nothing but white space is erased completely.
    text.erase(end == std::string::npos ? 0 : end + 1);
    return text;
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
