/*
 * Reads scene JSON section by section into a SceneFile, then checks the names that point from one
 * section to another once the lists are filled. A faulty field does not stop the reading: an empty
 * or default value takes its place, so one run can report many faults. Those half-filled values
 * never leave this code, because readSceneFile hands the scene over only when no error was
 * recorded. New checks therefore need only report a fault, not repair the data.
 */
#include <algorithm>
#include <set>

#include <fmt/format.h>

#include "content/phonekit/SceneFile.h"
#include "engine/core/Log.h"
#include "engine/dialogue/JsonFields.h"

namespace content {
namespace {

using json = engine::JsonFields::json;

constexpr int FormatVersion = 1;

// Searches in list order by the given member, such as &Contact::key, and compares exactly, so case
// counts. The result points into `items` and is valid only while that vector is alive and
// unchanged; no match gives null.
template <class Item>
const Item* findNamed(const std::vector<Item>& items, std::string_view name,
                      std::string Item::*field) {
    auto found = std::find_if(items.begin(), items.end(),
                              [&](const Item& item) { return item.*field == name; });
    return found == items.end() ? nullptr : &*found;
}

/// "contact 'Anna'" once the name is known, else "contact #2" (1-based, in file order).
std::string placeOf(std::string_view what, std::size_t position, const std::string& name) {
    return name.empty() ? fmt::format("{} #{}", what, position + 1)
                        : fmt::format("{} '{}'", what, name);
}

/// Turns the JSON of one scene file into a SceneFile, collecting every error on the way.
class SceneParser : public engine::JsonFields {
public:
    using JsonFields::JsonFields;

    // Use a new parser for each file: the place lists below are filled during the call and not
    // cleared.
    SceneFile parse(const json& root);

private:
    /// Calls `each(item, place)` for every object of the optional array `key`.
    template <class Each>
    void forEachObject(const json& object, const char* key, const std::string& parentPlace,
                       std::string_view what, const char* nameKey, Each each);
    /// A required string that must not be empty.
    std::string readName(const json& object, const char* key, const std::string& place);
    // The fallback covers a missing field. A field that is present but empty stays empty, so a
    // caller that can't take an empty text must test for it.
    std::string optionalString(const json& object, const char* key, const std::string& place,
                               std::string fallback = {});
    /// A text shown to the player; any language code is taken here.
    engine::LocalizedText sceneText(const json& object, const char* key, const std::string& place,
                                    bool required, std::string fallback = {}) {
        return readTextField(object, key, place, required, nullptr)
            .value_or(engine::LocalizedText{std::move(fallback), {}});
    }
    // Nests places for error messages: "fan-site page 'Mom'" and "post 'Party'" become "fan-site
    // page 'Mom' post 'Party'".
    std::string join(const std::string& parent, const std::string& place) const {
        return parent.empty() ? place : parent + " " + place;
    }
    /// Names that must be unique within one list.
    void checkUnique(std::set<std::string>& seen, const std::string& name, const std::string& place,
                     std::string_view what);

    void parseWallpapers(const json& root, SceneFile& scene);
    void parseContacts(const json& root, SceneFile& scene);
    void parseFanSite(const json& root, SceneFile& scene);
    void parsePosts(const json& page, const std::string& pagePlace, SceneFile::Page& out);
    void parseGallery(const json& root, SceneFile& scene);
    void parseMultimedia(const json& root, SceneFile& scene);
    void parsePlaylist(const json& root, SceneFile& scene);
    void parseAlerts(const json& root, SceneFile& scene);
    void parseEnd(const json& root, SceneFile& scene);
    // Needs the pages, contacts and panels complete, so it runs after the sections are parsed.
    void checkAcross(const SceneFile& scene);

    /// Where the alert rules and feed sources were read, for the checks across the file.
    std::vector<std::string> feedPlaces_;
    // Runs parallel to `scene.alerts`, as feedPlaces_ does to `scene.feed`: index i in one is
    // index i in the other. Whoever adds to a list must add to its places too, or checkAcross
    // reads the wrong place or past the end.
    std::vector<std::string> alertPlaces_;
};

// The place is built before `each` runs, so errors inside the callback can already name the item.
// `nameKey` is null for items without a name of their own, which are then told apart by number.
template <class Each>
void SceneParser::forEachObject(const json& object, const char* key, const std::string& parentPlace,
                                std::string_view what, const char* nameKey, Each each) {
    const json* items = readArray(object, key, parentPlace);
    if (items == nullptr) {
        return;
    }
    for (std::size_t i = 0; i < items->size(); ++i) {
        const json& item = (*items)[i];
        std::string name;
        // Only a peek for the place: a missing or non-string name is no error here, it leaves the
        // number in the message. The callback reads the field again with its own rules.
        if (nameKey != nullptr && item.is_object()) {
            if (auto found = item.find(nameKey); found != item.end() && found->is_string()) {
                name = found->get<std::string>();
            }
        }
        const std::string place = join(parentPlace, placeOf(what, i, name));
        // An item that is not an object is skipped but still counts, so numbers match the file:
        // after a stray text, the next nameless comment is "comment #2".
        if (isObject(item, place, fmt::format("a {}", what))) {
            each(item, place);
        }
    }
}

// A missing and an empty field both end as an empty text with an error recorded. checkUnique and
// checkAcross pass over empty names, which keeps one fault from being reported twice.
std::string SceneParser::readName(const json& object, const char* key, const std::string& place) {
    std::optional<std::string> name = readString(object, key, place, true);
    if (name && name->empty()) {
        fail(place, fmt::format("field '{}' must not be empty", key));
    }
    return name.value_or(std::string{});
}

std::string SceneParser::optionalString(const json& object, const char* key,
                                        const std::string& place, std::string fallback) {
    return readString(object, key, place, false).value_or(std::move(fallback));
}

// The set remembers names across calls, so each use after the first is an error at its own place:
// "Anna" given three times makes two errors. The caller's set decides how far uniqueness reaches.
void SceneParser::checkUnique(std::set<std::string>& seen, const std::string& name,
                              const std::string& place, std::string_view what) {
    if (!name.empty() && !seen.insert(name).second) {
        fail(place, fmt::format("{} '{}' is given twice", what, name));
    }
}

void SceneParser::parseWallpapers(const json& root, SceneFile& scene) {
    // This section is required, unlike "fanSite" and "end", which pass false here.
    const json* wallpapers = field(root, "wallpapers", {}, true);
    if (wallpapers == nullptr || !isObject(*wallpapers, "wallpapers", "'wallpapers'")) {
        return;
    }
    checkKnownFields(*wallpapers, "wallpapers", {"folder", "default"});
    scene.wallpaperFolder = optionalString(*wallpapers, "folder", "wallpapers", "Wallpapers");
    // The default above covers only a missing "folder"; one written as an empty text arrives here
    // empty.
    if (scene.wallpaperFolder.empty()) {
        fail("wallpapers", "field 'folder' must not be empty");
    }
    scene.defaultWallpaper = readName(*wallpapers, "default", "wallpapers");
}

void SceneParser::parseContacts(const json& root, SceneFile& scene) {
    std::set<std::string> keys;
    std::set<std::string> conversations;
    forEachObject(root, "contacts", {}, "contact", "key", [&](const json& item, const auto& place) {
        checkKnownFields(item, place, {"key", "name", "conversation"});
        SceneFile::Contact contact;
        contact.key = readName(item, "key", place);
        if (contact.key.find('_') != std::string::npos) {
            fail(place, "field 'key' must not hold '_' (the contact button is '<key>_Chat')");
        }
        // Both fields fall back on the key, so it must be read first: a contact with only the key
        // "Anna" is named "Anna" and plays the conversation "Anna".
        contact.name = optionalString(item, "name", place, contact.key);
        contact.conversation = optionalString(item, "conversation", place, contact.key);
        checkUnique(keys, contact.key, place, "contact");
        // Checks the value after the fallback. A contact "Anna" without a conversation clashes
        // with a contact "Ben" whose conversation is "Anna".
        checkUnique(conversations, contact.conversation, place, "conversation");
        scene.contacts.push_back(std::move(contact));
    });
}

void SceneParser::parsePosts(const json& page, const std::string& pagePlace, SceneFile::Page& out) {
    // Made anew for each page, so two pages may each have a post of the same name.
    std::set<std::string> names;
    forEachObject(
        page, "posts", pagePlace, "post", "name", [&](const json& item, const auto& place) {
            checkKnownFields(
                item, place,
                {"name", "date", "text", "picture", "unlockVariable", "likes", "comments"});
            SceneFile::Post post;
            post.name = readName(item, "name", place);
            post.date = optionalString(item, "date", place);
            post.text = sceneText(item, "text", place, true);
            post.picture = optionalString(item, "picture", place);
            post.unlockVariable = optionalString(item, "unlockVariable", place);
            // Without the field a post has 0 likes; a negative number is reported below.
            post.likes = readInt(item, "likes", place, false).value_or(0);
            if (post.likes < 0) {
                fail(place, "field 'likes' must be 0 or more");
            }
            // The date plays no part: two posts "Party" on one page clash even when their dates,
            // and so their object names, differ.
            checkUnique(names, post.name, place, "post");
            // Comments have no name key, so their places are numbers within the post, such as
            // "post 'Party' comment #2".
            forEachObject(
                item, "comments", place, "comment", nullptr,
                [&](const json& commentItem, const auto& commentPlace) {
                    checkKnownFields(commentItem, commentPlace,
                                     {"user", "text", "chapter", "date"});
                    SceneFile::Comment comment;
                    comment.user = readName(commentItem, "user", commentPlace);
                    comment.text = sceneText(commentItem, "text", commentPlace, true);
                    // A chapter may be written as a text or a number and is kept as text either
                    // way: 3 becomes "3" and 2.5 becomes "2.5". Another kind, null included, is a
                    // type error; leaving the field out keeps the chapter empty.
                    if (auto chapter = commentItem.find("chapter"); chapter != commentItem.end()) {
                        if (chapter->is_string()) {
                            comment.chapter = chapter->get<std::string>();
                        } else if (chapter->is_number()) {
                            comment.chapter = chapter->dump();
                        } else {
                            typeError(commentPlace, "chapter", "a string or a number", *chapter);
                        }
                    }
                    comment.date = optionalString(commentItem, "date", commentPlace);
                    post.comments.push_back(std::move(comment));
                });
            out.posts.push_back(std::move(post));
        });
}

void SceneParser::parseFanSite(const json& root, SceneFile& scene) {
    // A scene may do without a fan site; its pages and feed then stay empty, and an alert rule
    // that opens a page fails in checkAcross.
    const json* site = field(root, "fanSite", {}, false);
    if (site == nullptr || !isObject(*site, "fanSite", "'fanSite'")) {
        return;
    }
    checkKnownFields(*site, "fanSite", {"pages", "feed"});
    std::set<std::string> names;
    forEachObject(
        *site, "pages", {}, "fan-site page", "name", [&](const json& item, const auto& place) {
            checkKnownFields(item, place, {"name", "title", "bio", "posts", "widgets"});
            SceneFile::Page page;
            page.name = readName(item, "name", place);
            page.title = optionalString(item, "title", place, page.name);
            page.bio = sceneText(item, "bio", place, false);
            checkUnique(names, page.name, place, "fan-site page");
            parsePosts(item, place, page);
            forEachObject(
                item, "widgets", place, "widget", "name",
                [&](const json& widgetItem, const auto& widgetPlace) {
                    checkKnownFields(widgetItem, widgetPlace, {"name", "text", "expression"});
                    SceneFile::Widget widget;
                    // Read first because it decides the widget's form: with an expression the name
                    // and text must be absent, without one both are required. An empty expression
                    // counts as none.
                    widget.expression = optionalString(widgetItem, "expression", widgetPlace);
                    if (widget.expression.empty()) {
                        widget.name = readName(widgetItem, "name", widgetPlace);
                        widget.text = sceneText(widgetItem, "text", widgetPlace, true);
                        // An empty name was already reported by readName, so only a name that is
                        // there but lacks the dot adds this error.
                        if (!widget.name.empty() && widget.name.find('.') == std::string::npos) {
                            fail(widgetPlace,
                                 "field 'name' must be '<group>.<part>', as 'Mom.Note'");
                        }
                    } else if (widgetItem.contains("name") || widgetItem.contains("text")) {
                        // The mere presence of either field is enough, even with an empty text.
                        fail(widgetPlace, "give 'expression' alone, or 'name' and 'text'");
                    }
                    page.widgets.push_back(std::move(widget));
                });
            scene.pages.push_back(std::move(page));
        });
    // Sources keep the file's order and the same page may be listed twice. Whether the page exists
    // is left to checkAcross.
    forEachObject(
        *site, "feed", {}, "feed source", nullptr, [&](const json& item, const auto& place) {
            checkKnownFields(item, place, {"page", "requiredVariable"});
            // Values in braces are evaluated from left to right, so a fault in "page" is reported
            // before one in "requiredVariable".
            scene.feed.push_back(
                {readName(item, "page", place), optionalString(item, "requiredVariable", place)});
            feedPlaces_.push_back(place);
        });
}

void SceneParser::parseGallery(const json& root, SceneFile& scene) {
    std::set<std::string> variables;
    forEachObject(root, "gallery", {}, "gallery item", "unlockVariable",
                  [&](const json& item, const auto& place) {
                      checkKnownFields(item, place, {"unlockVariable", "picture"});
                      SceneFile::GalleryItem galleryItem{readName(item, "unlockVariable", place),
                                                         readName(item, "picture", place)};
                      // Only the variable must be unique; two gallery items may show the same
                      // picture.
                      checkUnique(variables, galleryItem.unlockVariable, place, "gallery item");
                      scene.gallery.push_back(std::move(galleryItem));
                  });
}

void SceneParser::parseMultimedia(const json& root, SceneFile& scene) {
    std::set<std::string> names;
    forEachObject(root, "multimedia", {}, "multimedia panel", "name",
                  [&](const json& item, const auto& place) {
                      checkKnownFields(item, place, {"name", "title", "text", "picture"});
                      SceneFile::Multimedia panel;
                      panel.name = readName(item, "name", place);
                      if (panel.name == "OpenGallery") {
                          fail(place, "the name 'OpenGallery' is the gallery link's");
                      }
                      // The heading falls back on the name, so the name has to be read before it.
                      panel.title = sceneText(item, "title", place, false, panel.name);
                      // Text and picture are both optional, and a panel may have neither.
                      panel.text = sceneText(item, "text", place, false);
                      panel.picture = optionalString(item, "picture", place);
                      checkUnique(names, panel.name, place, "multimedia panel");
                      scene.multimedia.push_back(std::move(panel));
                  });
}

void SceneParser::parsePlaylist(const json& root, SceneFile& scene) {
    const json* playlist = readArray(root, "playlist", {});
    if (playlist == nullptr) {
        return;
    }
    // Tracks are plain texts, so forEachObject does not fit and the place is made by hand. For
    // "Rain", an empty text and "Dawn", the error names "playlist #2" and the loop still goes on
    // to "Dawn". A track may be repeated.
    for (std::size_t i = 0; i < playlist->size(); ++i) {
        const json& track = (*playlist)[i];
        if (!track.is_string() || track.get<std::string>().empty()) {
            fail(fmt::format("playlist #{}", i + 1),
                 fmt::format("a track must be a name, not {}",
                             track.is_string() ? "an empty text" : track.type_name()));
            continue;
        }
        scene.playlist.push_back(track.get<std::string>());
    }
}

void SceneParser::parseAlerts(const json& root, SceneFile& scene) {
    using Target = SceneFile::AlertRule::Target;
    forEachObject(
        root, "alerts", {}, "alert rule", nullptr, [&](const json& item, const auto& place) {
            checkKnownFields(item, place, {"keyword", "app", "page", "chat", "multimedia"});
            SceneFile::AlertRule rule;
            rule.keyword = readName(item, "keyword", place);
            // Counts the target fields present, since the rule can hold only one. With both "page"
            // and "chat" the later pair, chat, overwrites the page, but the count of 2 makes the
            // file fail; a count of 0 fails too.
            int targets = 0;
            for (auto [key, target] :
                 {std::pair{"app", Target::App}, std::pair{"page", Target::Page},
                  std::pair{"chat", Target::Chat}, std::pair{"multimedia", Target::Multimedia}}) {
                if (item.contains(key)) {
                    ++targets;
                    rule.target = target;
                    rule.name = readName(item, key, place);
                }
            }
            if (targets != 1) {
                fail(place, "give exactly one of 'app', 'page', 'chat', 'multimedia'");
            }
            scene.alerts.push_back(std::move(rule));
            // Added for a faulty rule as well, as the rule itself is, so the two lists keep the
            // same length.
            alertPlaces_.push_back(place);
        });
}

void SceneParser::parseEnd(const json& root, SceneFile& scene) {
    const json* end = field(root, "end", {}, false);
    if (end == nullptr || !isObject(*end, "end", "'end'")) {
        return;
    }
    checkKnownFields(*end, "end", {"variable", "condition", "next"});
    SceneFile::End out;
    out.variable = optionalString(*end, "variable", "end");
    out.condition = optionalString(*end, "condition", "end");
    // Equal emptiness means both are given or both are left out, and either is an error. With
    // "variable" alone, false is compared with true and the test passes.
    if (out.variable.empty() == out.condition.empty()) {
        fail("end", "give exactly one of 'variable', 'condition'");
    }
    // Required even for the last scene, which writes LastSceneMark here; leaving it out is an
    // error, not an end of the story.
    out.next = readName(*end, "next", "end");
    scene.end = std::move(out);
}

void SceneParser::checkAcross(const SceneFile& scene) {
    for (std::size_t i = 0; i < scene.feed.size(); ++i) {
        const std::string& page = scene.feed[i].page;
        // An empty page name was already reported when the source was read.
        if (!page.empty() && scene.findPage(page) == nullptr) {
            fail(feedPlaces_[i], fmt::format("no fan-site page '{}'", page));
        }
    }
    using Target = SceneFile::AlertRule::Target;
    // The app names an alert rule may use, compared exactly: "gallery" is accepted and "Gallery"
    // is not. The message below lists them again, so a change here belongs there too.
    static constexpr std::string_view Apps[] = {"messages", "zuroze", "gallery", "music",
                                                "settings"};
    for (std::size_t i = 0; i < scene.alerts.size(); ++i) {
        const SceneFile::AlertRule& rule = scene.alerts[i];
        // The name is empty when no target was given or its text was missing or empty. parseAlerts
        // has reported each of these.
        if (rule.name.empty()) {
            continue;
        }
        std::string missing;
        // Each kind of target is looked up in its own list. A new Target needs a case here and a
        // pair in parseAlerts, or its names go unchecked.
        switch (rule.target) {
            case Target::App:
                if (std::find(std::begin(Apps), std::end(Apps), rule.name) == std::end(Apps)) {
                    missing = fmt::format(
                        "no app '{}' (messages, zuroze, gallery, music or settings)", rule.name);
                }
                break;
            case Target::Page:
                if (scene.findPage(rule.name) == nullptr) {
                    missing = fmt::format("no fan-site page '{}'", rule.name);
                }
                break;
            case Target::Chat:
                if (scene.findContact(rule.name) == nullptr) {
                    missing = fmt::format("no contact '{}'", rule.name);
                }
                break;
            case Target::Multimedia:
                if (scene.findMultimedia(rule.name) == nullptr) {
                    missing = fmt::format("no multimedia panel '{}'", rule.name);
                }
                break;
        }
        if (!missing.empty()) {
            // The error is tied to the rule's place from the first reading, such as "alert rule
            // #3", because the parsed rule no longer knows its position in the file.
            fail(alertPlaces_[i], missing);
        }
    }
}

SceneFile SceneParser::parse(const json& root) {
    SceneFile scene;
    // With another kind of root no field can be read, so this is the one fault that ends the parse
    // at once.
    if (!root.is_object()) {
        fail({}, fmt::format("a scene file must be a JSON object, not {}", root.type_name()));
        return scene;
    }
    checkKnownFields(root, {},
                     {"version", "scene", "title", "story", "wallpapers", "contacts", "fanSite",
                      "gallery", "multimedia", "playlist", "alerts", "store", "end"});
    // A file without "version" is read as the current format. Another number is an error, yet the
    // rest is still read, so its other faults are listed too.
    if (std::optional<int> version = readInt(root, "version", {}, false);
        version && *version != FormatVersion) {
        fail({}, fmt::format("scene format version {} is not supported (this build reads {})",
                             *version, FormatVersion));
    }
    scene.scene = readName(root, "scene", {});
    // Falls back on the scene name, which must be read before it.
    scene.title = optionalString(root, "title", {}, scene.scene);
    // May stay empty here: readSceneFile fills it in from the file's name.
    scene.story = optionalString(root, "story", {});
    parseWallpapers(root, scene);
    parseContacts(root, scene);
    parseFanSite(root, scene);
    parseGallery(root, scene);
    parseMultimedia(root, scene);
    parsePlaylist(root, scene);
    parseAlerts(root, scene);
    scene.store = optionalString(root, "store", {}, std::string(SceneFile::DefaultStoreAddress));
    // Looks only at the start of the address, in lower case. The default passes; an empty text
    // given in the file does not.
    if (!scene.store.starts_with("http://") && !scene.store.starts_with("https://")) {
        fail({}, "field 'store' must be an http or https address");
    }
    parseEnd(root, scene);
    // Comes last so that an alert rule can name a page, contact or panel wherever it stands in the
    // file.
    checkAcross(scene);
    return scene;
}

// Drops directories and swaps the ending: "marrowgate.scene.json" gives "marrowgate.json". A name
// without the scene ending just gets ".json" added, so "demo" gives "demo.json".
std::string defaultStoryFile(std::string_view fileName) {
    std::string name = std::filesystem::path(fileName).filename().string();
    constexpr std::string_view Suffix = ".scene.json";
    if (name.ends_with(Suffix)) {
        name.resize(name.size() - Suffix.size());
    }
    return name + ".json";
}

}  // namespace

const SceneFile::Page* SceneFile::findPage(std::string_view name) const {
    return findNamed(pages, name, &Page::name);
}

const SceneFile::Contact* SceneFile::findContact(std::string_view key) const {
    return findNamed(contacts, key, &Contact::key);
}

const SceneFile::Multimedia* SceneFile::findMultimedia(std::string_view name) const {
    return findNamed(multimedia, name, &Multimedia::name);
}

// Text that can't be parsed as JSON skips the block, so the result holds errors and no scene. A
// scene without errors has its story name set by the time it is moved into the result.
SceneFileResult readSceneFile(std::string_view jsonText, std::string_view fileName,
                              engine::Log& log) {
    SceneParser parser(fileName);
    SceneFileResult result;
    if (std::optional<json> root = parser.parseText(jsonText)) {
        SceneFile scene = parser.parse(*root);
        if (scene.story.empty()) {
            scene.story = defaultStoryFile(fileName);
        }
        // Asked before the errors are taken from the parser below, while it still holds them.
        if (!parser.hasErrors()) {
            result.scene = std::move(scene);
        }
    }
    result.errors = parser.takeErrors();
    // The one place where parse errors are logged; the parser only gathers them, so a caller need
    // not log them again.
    for (const SceneFileError& error : result.errors) {
        log.error(error.message(), fileName);
    }
    return result;
}

SceneFileResult readSceneFile(const std::filesystem::path& path, engine::Log& log) {
    const std::string name = path.filename().string();
    std::optional<std::string> text = engine::JsonFields::readFile(path);
    // This failure never reaches the overload above, so it is logged here. An empty file is
    // different: it is read, then fails as JSON.
    if (!text) {
        SceneFileResult result;
        result.errors.push_back({name, {}, "cannot read the file"});
        log.error(result.errors.back().message(), name);
        return result;
    }
    return readSceneFile(*text, name, log);
}

}  // namespace content
