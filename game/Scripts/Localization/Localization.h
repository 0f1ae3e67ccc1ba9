#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class LocalizeUI;
class SceneObject;
namespace ui {
class Dropdown;
}
}  // namespace engine

/// Ties the language dropdown to the stored language index ("local") and to the dialogue
/// runtime's language. Picking an option stores its index (0..5, without a flush) and shows
/// the translation notice; ChangeLanguage, bound to a control in the scene, applies the
/// picked option's language. The stored index only selects the dropdown's option: nothing
/// applies it to the runtime at start.
///
/// The listener is added at start, so the first enable selects the stored option without
/// storing it again; every later enable that changes the selection runs it. Every reference
/// is set in the scene and not owned; a missing one is skipped with a warning.
class Localization : public engine::Component {
    PHONESTORY_COMPONENT(Localization)
public:
    /// At most six languages can be stored: indices 0..5.
    static constexpr int MaxStoredIndex = 5;

    /// The languages; each option's text is a language code of the dialogue runtime.
    engine::Ref<engine::ui::Dropdown> _dropdown;
    /// Activated whenever an index 0..5 is picked.
    engine::Ref<engine::SceneObject> translationPopout;
    /// Relabelled in the new language by ChangeLanguage.
    engine::Ref<engine::LocalizeUI> localizeUI;

    /// Listener of the dropdown. 0..5: stores the index as "local" (no flush) and shows the
    /// notice; any other index does nothing.
    void savingIndex(int index);
    /// Makes the selected option's text the runtime's language, points `localizeUI` at the
    /// field of that name and shows that field's text on its label.
    void ChangeLanguage();

    /// Selects the stored index (else SettingsPrefs' default) and refreshes the caption.
    void onEnable() override;
    void onStart() override;
};
