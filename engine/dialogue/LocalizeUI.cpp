/*
 * Keeps a label's text in step with the current language. Enabling and starting both connect to
 * the manager's language signal and then refresh, and each later signal refreshes again. Without a
 * manager, nothing is connected or changed.
 */
#include "engine/dialogue/LocalizeUI.h"

#include "engine/core/SceneObject.h"
#include "engine/dialogue/DialogueManager.h"
#include "engine/dialogue/Localization.h"
#include "engine/dialogue/TextField.h"

namespace engine {

std::optional<std::string> LocalizeUI::tableText(std::string_view field) const {
    DialogueManager* manager = DialogueManager::findInstance();
    if (manager == nullptr) {
        return std::nullopt;
    }
    return manager->localization().tableText(textTable, field);
}

// While `text` is set, the new name is stored but the label still shows `text`.
void LocalizeUI::setFieldName(std::string name) {
    fieldName = std::move(name);
    refresh();
}

void LocalizeUI::refresh() {
    if (text) {
        if (DialogueManager* manager = DialogueManager::findInstance()) {
            TextField::on(object()).setText(manager->localization().text(*text));
        }
    } else if (std::optional<std::string> shown = tableText(fieldName)) {
        TextField::on(object()).setText(*shown);
    }
}

void LocalizeUI::listen() {
    // Called from both onEnable() and onStart(); a second connection would refresh twice per
    // change.
    if (languageChanged_.get().connected()) {
        return;
    }
    if (DialogueManager* manager = DialogueManager::findInstance()) {
        Ref<LocalizeUI> self(this);
        languageChanged_.get() = manager->languageChanged().connect([self](const std::string&) {
            if (LocalizeUI* localized = self.get()) {
                localized->refresh();
            }
        });
    }
}

void LocalizeUI::onEnable() {
    listen();
    refresh();
}

void LocalizeUI::onStart() {
    listen();
    refresh();
}

void LocalizeUI::onDisable() {
    // Also lets listen() connect anew at the next enable, as it returns early while connected.
    languageChanged_.get().disconnect();
}

}  // namespace engine
