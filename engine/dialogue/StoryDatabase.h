#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/dialogue/StoryValue.h"

namespace engine {

/// A text with a default form and translations keyed by language code. The default text is
/// what a language without its own translation shows.
struct LocalizedText {
    std::string defaultText;
    std::map<std::string, std::string, std::less<>> translations;

    /// The text in `language`, else the default text. Valid while this object lives.
    const std::string& in(std::string_view language) const;
};

/// Someone who speaks in conversations. Ids are unique in a database.
struct Actor {
    int id = 0;
    std::string name;
    bool isPlayer = false;
};

enum class VariableType { Boolean, Number, Text };

/// A variable the database declares, with the value a new game starts from. The initial
/// value's alternative matches the type: bool for Boolean, std::int64_t or double for
/// Number, std::string for Text.
struct VariableDefinition {
    std::string name;
    VariableType type = VariableType::Boolean;
    StoryValue initialValue;
};

/// Where a line leads. `conversation` is always the title of the target conversation (the
/// entry's own conversation for a plain link); `entry` is an entry id in it. The loader has
/// checked that both exist.
struct EntryLink {
    std::string conversation;
    int entry = 0;
};

/// One line of a conversation.
struct DialogueEntry {
    int id = 0;
    /// Id of the speaking actor, which exists in the database.
    int actorId = 0;
    /// The entry's own flag when it sets one, else its actor's.
    bool isPlayer = false;
    LocalizedText text;
    /// A Lua expression; empty means always true. Compiled once at load to find syntax errors.
    std::string condition;
    /// Lua statements run when the line is shown; empty means none.
    std::string script;
    /// Next entries, in the order the story lists them.
    std::vector<EntryLink> links;
    /// Seconds of game time to wait before the line shows; 0 or more.
    double delaySeconds = 0;
};

/// A conversation: a chat with one contact. Titles and ids are unique in a database; entry
/// ids are unique within their conversation.
struct Conversation {
    int id = 0;
    std::string title;
    /// Id of the entry the conversation starts from; it exists.
    int startEntryId = 0;
    std::vector<DialogueEntry> entries;

    /// The entry with the id, or nullptr. Valid while the conversation lives.
    const DialogueEntry* findEntry(int entryId) const;
};

/// Named localized labels: field name -> text.
struct TextTable {
    std::string name;
    std::map<std::string, LocalizedText, std::less<>> fields;
};

/// A loaded story database, complete and consistent: every reference in it has been
/// checked by the loader (see StoryLoader.h). Plain data; copies are independent.
struct StoryDatabase {
    /// Language codes in the order the story lists them.
    std::vector<std::string> languages;
    std::vector<Actor> actors;
    /// Variable definitions in database order.
    std::vector<VariableDefinition> variables;
    std::vector<Conversation> conversations;
    std::vector<TextTable> textTables;

    /// Lookups by key; nullptr when absent. Pointers stay valid while the database is not
    /// changed.
    const Actor* findActor(int id) const;
    const Conversation* findConversation(std::string_view title) const;
    const VariableDefinition* findVariable(std::string_view name) const;
    const TextTable* findTextTable(std::string_view name) const;

    /// The text of `field` in `table` in `language` (else the field's default text); nullopt
    /// when the table or the field does not exist.
    std::optional<std::string> tableText(std::string_view table, std::string_view field,
                                         std::string_view language) const;
};

std::string_view toString(VariableType type);

}  // namespace engine
