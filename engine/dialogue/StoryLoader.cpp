/*
 * Turns JSON text into a checked story database or a list of faults. loadStoryFile reads the file
 * and passes its text to loadStory, which parses it, runs a StoryParser over the result and logs
 * the errors. The parser reads the sections in a fixed order, because texts need the languages and
 * conversations need the actors, and checks links last, when the conversations are stored. Its
 * readers report a fault and carry on, so one load gathers as many as it can. What they collect in
 * the shared database is handed out only when no error was reported.
 */
#include "engine/dialogue/StoryLoader.h"

#include <algorithm>
#include <initializer_list>
#include <set>

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "engine/dialogue/JsonFields.h"
#include "engine/dialogue/LuaState.h"

namespace engine {
namespace {

using nlohmann::json;

// The one value accepted in the "version" field; a story without that field is read as this
// format.
constexpr int FormatVersion = 1;
// The place of what the story's outer object holds.
const std::string TopLevel = "top level";

// True for an empty text too, since all_of holds over no characters.
bool isBlank(std::string_view text) {
    return std::all_of(text.begin(), text.end(),
                       [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; });
}

/// Turns the JSON of one story file into a database, collecting every error on the way.
class StoryParser : public JsonFields {
public:
    StoryParser(std::string_view file, Log& log) : JsonFields(file), lua_(log) {}

    // Moves the collected database out at the end, so one parser serves one story.
    StoryDatabase parse(const json& root);

private:
    void parseLanguages(const json& root);
    void parseActors(const json& root);
    void parseVariables(const json& root);
    void parseConversations(const json& root);
    void parseEntry(const json& item, std::size_t position, const std::string& conversationPlace,
                    std::optional<int> conversationActor, Conversation& conversation);
    void parseTextTables(const json& root);
    void checkLinks();

    // Hands the base reader the languages collected so far, so parseLanguages must have run before
    // a text is read.
    std::optional<LocalizedText> readText(const json& value, const std::string& place) {
        return JsonFields::readText(value, place, &database_.languages);
    }
    std::string readLua(const json& object, const char* key, ChunkKind kind,
                        const std::string& place);

    // Used here only to compile conditions and scripts for syntax errors.
    LuaState lua_;
    // Filled section by section and searched while filling, for duplicates and for the actors that
    // conversations name.
    StoryDatabase database_;
};

// Gives the source of an optional condition or script. A missing or blank one becomes the empty
// string and is not compiled. A source that fails to compile is still returned, but the reported
// fault keeps the whole database from being handed out.
std::string StoryParser::readLua(const json& object, const char* key, ChunkKind kind,
                                 const std::string& place) {
    std::optional<std::string> source = readString(object, key, place, false);
    if (!source || isBlank(*source)) {
        return {};
    }
    std::string error;
    if (!lua_.compiles(*source, kind, error)) {
        fail(place, fmt::format("{} does not compile: {}", key, error));
    }
    return *source;
}

void StoryParser::parseLanguages(const json& root) {
    const json* languages = readArray(root, "languages", TopLevel);
    if (languages == nullptr) {
        return;
    }
    for (std::size_t i = 0; i < languages->size(); ++i) {
        const json& code = (*languages)[i];
        const std::string place = fmt::format("language #{}", i + 1);
        // This test must come first: get<std::string>() throws on a value that is not a string,
        // and the branches below call it freely.
        if (!code.is_string() || code.get<std::string>().empty()) {
            fail(place, fmt::format("a language code must be a non-empty string, not {}",
                                    code.is_string() ? "an empty one" : code.type_name()));
        } else if (code.get<std::string>() == DefaultTextKey) {
            fail(place, "'default' names the default text and cannot be a language code");
        } else if (std::find(database_.languages.begin(), database_.languages.end(), code) !=
                   database_.languages.end()) {
            fail(place, fmt::format("duplicate language '{}'", code.get<std::string>()));
        } else {
            database_.languages.push_back(code.get<std::string>());
        }
    }
}

void StoryParser::parseActors(const json& root) {
    const json* actors = readArray(root, "actors", TopLevel);
    if (actors == nullptr) {
        return;
    }
    for (std::size_t i = 0; i < actors->size(); ++i) {
        const json& item = (*actors)[i];
        // Faults name the position until the id is known, then the id: the third actor with id 7
        // is "actor #3" at first and "actor 7" from there on.
        std::string place = fmt::format("actor #{}", i + 1);
        if (!isObject(item, place, "an actor")) {
            continue;
        }
        std::optional<int> id = readInt(item, "id", place, true);
        if (id) {
            place = fmt::format("actor {}", *id);
        }
        checkKnownFields(item, place, {"id", "name", "isPlayer"});
        std::optional<std::string> name = readString(item, "name", place, true);
        std::optional<bool> isPlayer = readBool(item, "isPlayer", place);
        // Skipped only after every field was read, so an actor without an id still has its other
        // faults reported.
        if (!id || !name) {
            continue;
        }
        // The first actor with an id keeps it; a later one is reported and dropped.
        if (database_.findActor(*id) != nullptr) {
            fail(place, "duplicate actor id");
            continue;
        }
        database_.actors.push_back({*id, *name, isPlayer.value_or(false)});
    }
}

// Reads each variable with its type and starting value. Without an "initial" a boolean starts
// false, a number at integer 0 and a text empty. Clearing `name` or `type` marks the variable as
// unusable while the rest of it is still checked.
void StoryParser::parseVariables(const json& root) {
    const json* variables = readArray(root, "variables", TopLevel);
    if (variables == nullptr) {
        return;
    }
    for (std::size_t i = 0; i < variables->size(); ++i) {
        const json& item = (*variables)[i];
        std::string place = fmt::format("variable #{}", i + 1);
        if (!isObject(item, place, "a variable")) {
            continue;
        }
        std::optional<std::string> name = readString(item, "name", place, true);
        if (name) {
            place = fmt::format("variable '{}'", *name);
        }
        checkKnownFields(item, place, {"name", "type", "initial"});
        std::optional<std::string> type = readString(item, "type", place, true);
        if (name && name->empty()) {
            fail(place, "a variable name cannot be empty");
            name.reset();
        }
        VariableDefinition definition;
        // An absent type equals none of these names and also fails the last test, so it gets no
        // "unknown type" fault here.
        if (type == "boolean") {
            definition.type = VariableType::Boolean;
            definition.initialValue = false;
        } else if (type == "number") {
            definition.type = VariableType::Number;
            definition.initialValue = std::int64_t{0};
        } else if (type == "text") {
            definition.type = VariableType::Text;
            definition.initialValue = std::string();
        } else if (type) {
            fail(place, fmt::format("unknown type '{}' (boolean, number or text)", *type));
            type.reset();
        }
        const json* initial = field(item, "initial", place, false);
        if (type && initial != nullptr) {
            // The order of the number cases matters, because is_number() is true for floats and
            // large unsigned values as well. 2.5 is taken as a double before the integer case
            // could cut it to 2, while 3 stays an integer and keeps that subtype in Lua.
            if (definition.type == VariableType::Boolean && initial->is_boolean()) {
                definition.initialValue = initial->get<bool>();
            } else if (definition.type == VariableType::Number && initial->is_number_float()) {
                definition.initialValue = initial->get<double>();
            } else if (definition.type == VariableType::Number && initial->is_number_unsigned() &&
                       initial->get<std::uint64_t>() > static_cast<std::uint64_t>(INT64_MAX)) {
                // Too large for a signed 64-bit integer: 9223372036854775808 would turn negative
                // there, so it is kept as a double, which may round it.
                definition.initialValue = initial->get<double>();
            } else if (definition.type == VariableType::Number && initial->is_number()) {
                definition.initialValue = initial->get<std::int64_t>();
            } else if (definition.type == VariableType::Text && initial->is_string()) {
                definition.initialValue = initial->get<std::string>();
            } else {
                typeError(place, "initial", fmt::format("a {} value", *type), *initial);
                type.reset();
            }
        }
        if (!name || !type) {
            continue;
        }
        if (database_.findVariable(*name) != nullptr) {
            fail(place, "duplicate variable name");
            continue;
        }
        definition.name = *name;
        database_.variables.push_back(std::move(definition));
    }
}

// Reads each conversation with its entries. It runs after parseActors, since the actors named here
// are looked up in the database. Links are only collected, because they may lead to a conversation
// further down the file.
void StoryParser::parseConversations(const json& root) {
    const json* conversations = readArray(root, "conversations", TopLevel);
    if (conversations == nullptr) {
        return;
    }
    // Ids are tracked apart from the database, so the id of a conversation dropped for its title
    // still counts as taken.
    std::set<int> ids;
    for (std::size_t i = 0; i < conversations->size(); ++i) {
        const json& item = (*conversations)[i];
        std::string place = fmt::format("conversation #{}", i + 1);
        if (!isObject(item, place, "a conversation")) {
            continue;
        }
        std::optional<std::string> title = readString(item, "title", place, true);
        if (title && title->empty()) {
            fail(place, "a conversation title cannot be empty");
            title.reset();
        }
        if (title) {
            place = fmt::format("conversation '{}'", *title);
        }
        checkKnownFields(item, place, {"id", "title", "actor", "start", "entries"});
        std::optional<int> id = readInt(item, "id", place, true);
        std::optional<int> actor = readInt(item, "actor", place, false);
        std::optional<int> start = readInt(item, "start", place, false);
        if (actor && database_.findActor(*actor) == nullptr) {
            fail(place, fmt::format("missing actor {}", *actor));
            // Entries without an actor of their own then inherit nothing, rather than an id that
            // does not exist.
            actor.reset();
        }
        Conversation conversation;
        conversation.id = id.value_or(0);
        conversation.title = title.value_or(std::string());
        const json* entries = readArray(item, "entries", place);
        if (entries == nullptr || entries->empty()) {
            fail(place, "a conversation needs at least one entry in 'entries'");
        } else {
            for (std::size_t e = 0; e < entries->size(); ++e) {
                parseEntry((*entries)[e], e, place, actor, conversation);
            }
        }
        // Checked after the entries are read, since the start is looked up among those stored.
        // Without a "start" the conversation begins at its first stored entry, which is the first
        // one that has an id.
        if (start) {
            if (conversation.findEntry(*start) == nullptr) {
                fail(place, fmt::format("start entry {} is missing", *start));
            }
            conversation.startEntryId = *start;
        } else if (!conversation.entries.empty()) {
            conversation.startEntryId = conversation.entries.front().id;
        }
        // insert() gives false in `second` when the id was already there. The conversation is
        // still kept if its title is usable, as links find conversations by title.
        if (id && !ids.insert(*id).second) {
            fail(place, fmt::format("duplicate conversation id {}", *id));
        }
        if (!title) {
            continue;
        }
        if (database_.findConversation(*title) != nullptr) {
            fail(place, "duplicate conversation title");
            continue;
        }
        // Kept even when faulty so that links into it are checked against its real entries.
        database_.conversations.push_back(std::move(conversation));
    }
}

// Reads one entry and adds it to `conversation`, unless its id is missing or already taken there.
// Such an entry is still read to the end so that its other faults are reported.
void StoryParser::parseEntry(const json& item, std::size_t position,
                             const std::string& conversationPlace,
                             std::optional<int> conversationActor, Conversation& conversation) {
    std::string place = fmt::format("{} entry #{}", conversationPlace, position + 1);
    if (!isObject(item, place, "an entry")) {
        return;
    }
    std::optional<int> id = readInt(item, "id", place, true);
    if (id) {
        place = fmt::format("{} entry {}", conversationPlace, *id);
    }
    checkKnownFields(item, place,
                     {"id", "actor", "isPlayer", "text", "condition", "script", "links", "delay"});
    DialogueEntry entry;
    entry.id = id.value_or(0);

    std::optional<int> actorId = readInt(item, "actor", place, false);
    // The conversation's actor is inherited only when the field is absent. An "actor" that is
    // present but unreadable is not replaced by it.
    if (!actorId && !item.contains("actor")) {
        actorId = conversationActor;
        if (!actorId) {
            fail(place, "no actor (give the entry or its conversation an 'actor')");
        }
    }
    // The pointer stays valid through this method, as actors are added only in parseActors.
    const Actor* actor = actorId ? database_.findActor(*actorId) : nullptr;
    if (actorId && actor == nullptr) {
        fail(place, fmt::format("missing actor {}", *actorId));
    }
    entry.actorId = actorId.value_or(0);
    std::optional<bool> isPlayer = readBool(item, "isPlayer", place);
    // The entry's own value wins, even an explicit false; otherwise the actor's flag decides, and
    // an unknown actor counts as not the player.
    entry.isPlayer = isPlayer ? *isPlayer : (actor != nullptr && actor->isPlayer);

    if (const json* text = field(item, "text", place, false)) {
        entry.text = readText(*text, place).value_or(LocalizedText{});
    }
    entry.condition = readLua(item, "condition", ChunkKind::Condition, place);
    entry.script = readLua(item, "script", ChunkKind::Script, place);
    if (std::optional<double> delay = readNumber(item, "delay", place)) {
        if (*delay < 0) {
            fail(place, fmt::format("delay must be 0 seconds or more, not {}", *delay));
        } else {
            entry.delaySeconds = *delay;
        }
    }
    // A link is a bare entry id or an object. In conversation 'Ana', 12 becomes {"Ana", 12} and
    // {"conversation": "Bo", "entry": 3} becomes {"Bo", 3}; an object without "conversation" stays
    // in 'Ana'. Whether the target exists is left to checkLinks.
    if (const json* links = readArray(item, "links", place)) {
        for (const json& link : *links) {
            if (std::optional<int> target = asInt(link)) {
                entry.links.push_back({conversation.title, *target});
                continue;
            }
            if (!link.is_object()) {
                fail(place, fmt::format("a link must be an entry id or an object with "
                                        "'conversation' and 'entry', not {}",
                                        link.type_name()));
                continue;
            }
            checkKnownFields(link, place, {"conversation", "entry"});
            std::optional<std::string> target = readString(link, "conversation", place, false);
            std::optional<int> targetEntry = readInt(link, "entry", place, true);
            if (targetEntry) {
                entry.links.push_back({target.value_or(conversation.title), *targetEntry});
            }
        }
    }
    // Looked up before the entry is added, or it would find itself. The first entry with the id is
    // the one links reach.
    if (id && conversation.findEntry(*id) != nullptr) {
        fail(place, "duplicate entry id");
        return;
    }
    if (id) {
        conversation.entries.push_back(std::move(entry));
    }
}

// Reads the optional tables of localized texts. The parsed object holds each key once, so tables
// and fields need no duplicate check here. A field whose text cannot be read is left out of its
// table.
void StoryParser::parseTextTables(const json& root) {
    const json* tables = field(root, "textTables", TopLevel, false);
    if (tables == nullptr) {
        return;
    }
    if (!tables->is_object()) {
        typeError(TopLevel, "textTables", "an object of tables by name", *tables);
        return;
    }
    for (auto table = tables->begin(); table != tables->end(); ++table) {
        const std::string place = fmt::format("text table '{}'", table.key());
        if (!isObject(table.value(), place, "a text table")) {
            continue;
        }
        TextTable parsed{table.key(), {}};
        for (auto item = table.value().begin(); item != table.value().end(); ++item) {
            const std::string fieldPlace = fmt::format("{} field '{}'", place, item.key());
            if (std::optional<LocalizedText> text = readText(item.value(), fieldPlace)) {
                parsed.fields.emplace(item.key(), std::move(*text));
            }
        }
        database_.textTables.push_back(std::move(parsed));
    }
}

// Looks up the target of every stored link, which needs all conversations to be in place.
void StoryParser::checkLinks() {
    for (const Conversation& conversation : database_.conversations) {
        for (const DialogueEntry& entry : conversation.entries) {
            const std::string place =
                fmt::format("conversation '{}' entry {}", conversation.title, entry.id);
            for (const EntryLink& link : entry.links) {
                const Conversation* target = database_.findConversation(link.conversation);
                if (target == nullptr) {
                    fail(place,
                         fmt::format("link to missing conversation '{}'", link.conversation));
                } else if (target->findEntry(link.entry) == nullptr) {
                    // Titles are unique in the database, so comparing addresses tells whether the
                    // link stays in its own conversation; the other title is named only when it
                    // leaves it.
                    fail(place, target == &conversation
                                    ? fmt::format("link to missing entry {}", link.entry)
                                    : fmt::format("link to missing entry {} of conversation '{}'",
                                                  link.entry, link.conversation));
                }
            }
        }
    }
}

StoryDatabase StoryParser::parse(const json& root) {
    if (!root.is_object()) {
        fail(TopLevel, fmt::format("a story must be a JSON object, not {}", root.type_name()));
        return {};
    }
    checkKnownFields(
        root, TopLevel,
        {"version", "languages", "actors", "variables", "conversations", "textTables"});
    // An unsupported version is reported but does not stop the reading, so the other faults show
    // up in the same load.
    if (std::optional<int> version = readInt(root, "version", TopLevel, false);
        version && *version != FormatVersion) {
        fail(TopLevel, fmt::format("story format version {} is not supported (this build reads {})",
                                   *version, FormatVersion));
    }
    parseLanguages(root);
    parseActors(root);
    parseVariables(root);
    parseConversations(root);
    parseTextTables(root);
    checkLinks();
    return std::move(database_);
}

}  // namespace

// Joins the parts that are not empty with ": ". With file "a.json", no place and reason "cannot
// read the file" it gives "a.json: cannot read the file"; without a file name the text starts at
// the next part, with no separator before it.
std::string StoryError::message() const {
    std::string text = file;
    for (const std::string* part : {&place, &reason}) {
        if (!part->empty()) {
            text += text.empty() ? "" : ": ";
            text += *part;
        }
    }
    return text;
}

StoryLoadResult loadStory(std::string_view jsonText, std::string_view fileName, Log& log) {
    StoryParser parser(fileName, log);
    StoryLoadResult result;
    std::optional<JsonFields::json> root = parser.parseText(jsonText);
    if (root) {
        StoryDatabase database = parser.parse(*root);
        result.errors = parser.takeErrors();
        // The database is built even from a faulty story, so this test is what keeps a partial one
        // from the caller.
        if (result.errors.empty()) {
            result.database = std::move(database);
        }
    } else {
        result.errors = parser.takeErrors();
    }
    for (const StoryError& error : result.errors) {
        log.error(error.message(), fileName);
    }
    return result;
}

StoryLoadResult loadStoryFile(const std::filesystem::path& path, Log& log) {
    std::optional<std::string> text = JsonFields::readFile(path);
    // No JSON is parsed in this case, so the error is built and logged here instead of in
    // loadStory. Its place is empty because it concerns the file as a whole.
    if (!text) {
        StoryLoadResult result;
        result.errors.push_back({path.string(), {}, "cannot read the file"});
        log.error(result.errors.back().message(), path.string());
        return result;
    }
    return loadStory(*text, path.string(), log);
}

}  // namespace engine
