#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/NotCopied.h"
#include "engine/core/Signal.h"
#include "engine/dialogue/StoryDatabase.h"

namespace engine {

/// A localized label: the label (rich or plain) on this component's object shows field
/// `fieldName` of the
/// story database's text table `textTable` in the runtime's current language, and follows
/// every change of the language. With `text` set it shows that text instead (a text that a
/// scene file brings along rather than the story's tables).
///
/// It refreshes when it is enabled, when it starts (so a runtime created later in the same
/// scene load is found), when the field name changes and when the language changes while it
/// is enabled. A missing table or field, or no running runtime, leaves the label as it is.
class LocalizeUI : public Component {
    PHONESTORY_COMPONENT(LocalizeUI)
public:
    /// Name of a text table of the story database.
    std::string textTable;
    /// The field of the table that the label shows.
    std::string fieldName;
    /// When set, the text the label shows, in place of the table's field.
    std::optional<LocalizedText> text;

    /// The text of `field` in `textTable` in the current language; nullopt when the table,
    /// the field or the runtime is missing.
    std::optional<std::string> tableText(std::string_view field) const;
    /// Shows another field (refreshes at once).
    void setFieldName(std::string name);
    /// Sets the label to the field's text in the current language.
    void refresh();

    void onEnable() override;
    void onStart() override;
    void onDisable() override;

private:
    void listen();
    /// A copy takes the table and the field; it listens once it is enabled.
    NotCopied<Connection> languageChanged_;
};

}  // namespace engine
