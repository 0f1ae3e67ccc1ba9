/*
 * Connects a language dropdown to the preference store and to the dialogue runtime through two
 * separate paths. Picking an option only stores its index and shows a notice. ChangeLanguage reads
 * the dropdown itself, not the store, and uses the option's text both as the runtime's language
 * and as the field name in the label's text table.
 */
#include "Scripts/Localization/Localization.h"

#include <optional>
#include <string>

#include <fmt/core.h>

#include "Scripts/ComponentListener.h"
#include "Scripts/SettingsPrefs.h"
#include "engine/core/Engine.h"
#include "engine/dialogue/DialogueManager.h"
#include "engine/dialogue/LocalizeUI.h"
#include "engine/dialogue/TextField.h"
#include "engine/store/KeyValueStore.h"
#include "engine/ui/Dropdown.h"

void Localization::onStart() {
    if (_dropdown.isMissing()) {
        log().warning("[Localization] no language dropdown is set", describe());
        return;
    }
    addComponentListener(_dropdown->onValueChanged, *this, &Localization::savingIndex);
}

void Localization::onEnable() {
    if (_dropdown.isMissing()) {
        return;
    }
    _dropdown->setValue(SettingsPrefs::Instance()->dropDownIndexLocal(0));
    _dropdown->refreshShownValue();
}

void Localization::savingIndex(int index) {
    // A seventh option (index 6) can be picked, but it is neither stored nor announced.
    if (index < 0 || index > MaxStoredIndex) {
        return;
    }
    // Not flushed: the next flush by any settings writer takes it along.
    engine().service<engine::KeyValueStore>().setInt("local", index);
    // The index is already stored here, so a missing notice costs only the display.
    if (translationPopout.isMissing()) {
        log().warning("[Localization] no translation notice is set", describe());
        return;
    }
    translationPopout->setActive(true);
}

void Localization::ChangeLanguage() {
    if (_dropdown.isMissing()) {
        log().warning("[Localization] no language dropdown is set", describe());
        return;
    }
    const int index = _dropdown->value();
    // Must come before the cast to an unsigned index below, which would turn -1 into a huge
    // number. An empty dropdown is refused here too.
    if (index < 0 || index >= static_cast<int>(_dropdown->options.size())) {
        log().warning(fmt::format("[Localization] the dropdown has no option {}", index),
                      describe());
        return;
    }
    const std::string language = _dropdown->options[static_cast<std::size_t>(index)].text;
    auto* runtime = engine::DialogueManager::findInstance();
    if (runtime == nullptr) {
        log().warning("[Localization] no dialogue runtime; the language stays", describe());
        return;
    }
    runtime->setLanguage(language);
    // The runtime's language has changed by now; the returns from here on skip only the
    // relabelling.
    if (localizeUI.isMissing()) {
        log().warning("[Localization] no localized label is set", describe());
        return;
    }
    // Set before the lookup, so the label keeps the new field name even when the table has no such
    // field.
    localizeUI->setFieldName(language);
    const std::optional<std::string> text = localizeUI->tableText(language);
    if (!text) {
        log().warning(fmt::format("[Localization] text table '{}' has no field '{}'",
                                  localizeUI->textTable, language),
                      describe());
        return;
    }
    engine::TextField::on(localizeUI->object()).setText(*text);
}
