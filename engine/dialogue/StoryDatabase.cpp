/*
 * Answers lookups in a loaded story by scanning its lists from the front and returning the first
 * match. The results point into the database's own vectors, so adding or removing elements can
 * leave them dangling. Localized labels take three steps: the table by name, the field in it, then
 * the language.
 */
#include "engine/dialogue/StoryDatabase.h"

namespace engine {

const std::string& LocalizedText::in(std::string_view language) const {
    // The map's std::less<> lets the string_view be looked up without building a string.
    auto found = translations.find(language);
    return found == translations.end() ? defaultText : found->second;
}

const DialogueEntry* Conversation::findEntry(int entryId) const {
    for (const DialogueEntry& entry : entries) {
        if (entry.id == entryId) {
            return &entry;
        }
    }
    return nullptr;
}

const Actor* StoryDatabase::findActor(int id) const {
    for (const Actor& actor : actors) {
        if (actor.id == id) {
            return &actor;
        }
    }
    return nullptr;
}

const Conversation* StoryDatabase::findConversation(std::string_view title) const {
    for (const Conversation& conversation : conversations) {
        if (conversation.title == title) {
            return &conversation;
        }
    }
    return nullptr;
}

const VariableDefinition* StoryDatabase::findVariable(std::string_view name) const {
    for (const VariableDefinition& variable : variables) {
        if (variable.name == name) {
            return &variable;
        }
    }
    return nullptr;
}

const TextTable* StoryDatabase::findTextTable(std::string_view name) const {
    for (const TextTable& table : textTables) {
        if (table.name == name) {
            return &table;
        }
    }
    return nullptr;
}

// Returns a copy, so the result outlives changes to the database. A missing translation is not
// nullopt: it gives the default text, which may be empty.
std::optional<std::string> StoryDatabase::tableText(std::string_view table, std::string_view field,
                                                    std::string_view language) const {
    const TextTable* found = findTextTable(table);
    if (found == nullptr) {
        return std::nullopt;
    }
    auto text = found->fields.find(field);
    if (text == found->fields.end()) {
        return std::nullopt;
    }
    return text->second.in(language);
}

std::string_view toString(VariableType type) {
    switch (type) {
        case VariableType::Boolean:
            return "boolean";
        case VariableType::Number:
            return "number";
        case VariableType::Text:
            return "text";
    }
    // Reached only by a value outside the enumerators, such as one made by a cast.
    return "?";
}

}  // namespace engine
