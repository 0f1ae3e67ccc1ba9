/*
 * Checks a scene's data against its story and the files on disk, and returns each fault found as
 * one line of text. Small scanners pull variable names, links, pictures and alerts out of scripts
 * and marked-up texts; Checker looks those names up in the story, the scene or the content folder.
 * Its passes share no state but the list of problems, to which they append, and run() calls them
 * in turn and drops repeated lines. The scanners match plain text and do not parse Lua or markup.
 */
#include "tests/content/StoryDataCheck.h"

#include <algorithm>
#include <cctype>
#include <deque>
#include <set>
#include <string_view>

#include <fmt/format.h>

#include "Scripts/AlertClickRouter.h"

namespace contenttest {
namespace {

using content::SceneFile;

/// Every text that follows `open` in `text` up to the next `close`, left to right.
std::vector<std::string> between(const std::string& text, std::string_view open, char close) {
    // For `<link="a">x<link="b">` with the opening `<link="` and a closing quote, this gives a and
    // b. `open` must not be empty: its length is what moves the scan on from the last closing
    // character.
    std::vector<std::string> out;
    for (std::size_t at = text.find(open); at != std::string::npos; at = text.find(open, at)) {
        at += open.size();
        const std::size_t end = text.find(close, at);
        // With no closing character from here on, a later opening could not be closed either, so
        // the search ends and the unfinished piece is dropped.
        if (end == std::string::npos) {
            break;
        }
        out.push_back(text.substr(at, end - at));
        at = end;
    }
    return out;
}

/// The names of the story variables that Lua code or a widget expression reads or writes:
/// Variable["name"] or Variable['name'], blanks allowed around the brackets.
std::vector<std::string> variablesIn(const std::string& code) {
    std::vector<std::string> out;
    constexpr std::string_view Word = "Variable";
    for (std::size_t at = code.find(Word); at != std::string::npos; at = code.find(Word, at)) {
        // Steps past the word before anything is tested, so each `continue` below goes on to the
        // next occurrence instead of finding this one again.
        at += Word.size();
        std::size_t p = code.find_first_not_of(" \t", at);
        if (p == std::string::npos || code[p] != '[') {
            continue;
        }
        p = code.find_first_not_of(" \t", p + 1);
        if (p == std::string::npos || (code[p] != '"' && code[p] != '\'')) {
            continue;
        }
        // The name ends at the same kind of quote that opened it, so Variable["it's"] gives it's.
        // Without a closing quote nothing is added and the search goes on just after the word.
        const std::size_t end = code.find(code[p], p + 1);
        if (end != std::string::npos) {
            out.push_back(code.substr(p + 1, end - p - 1));
            at = end;
        }
    }
    return out;
}

/// Link identifiers of a text: <link="id">.
std::vector<std::string> linksIn(const std::string& text) {
    // Takes only ids in double quotes written directly after the equals sign.
    return between(text, "<link=\"", '"');
}

/// An inline picture names its sheet, which is a gallery picture of the scene:
/// <sprite="pier" index=0>.
std::vector<std::string> picturesIn(const std::string& text) {
    return between(text, "<sprite=\"", '"');
}

/// Inline pictures that name no sheet (<sprite name="x">, <sprite index=3>): they have none
/// to come from.
std::vector<std::string> sheetlessPicturesIn(const std::string& text) {
    // The blank in the opening keeps `<sprite="pier" index=0>` out, which picturesIn handles. The
    // result is the rest of the tag: `<sprite index=3>` gives index=3.
    return between(text, "<sprite ", '>');
}

/// The texts of the alerts a script raises: ShowAlert("text").
std::vector<std::string> alertsIn(const std::string& script) {
    // Finds only texts written as a literal in double quotes; an alert whose text comes from a Lua
    // variable yields nothing here.
    return between(script, "ShowAlert(\"", '"');
}

/// Walks one scene's data and writes down what is wrong with it.
class Checker {
public:
    // Keeps references into `data`, which must outlive the checker; the content root is copied.
    Checker(const SceneData& data, const std::filesystem::path& contentRoot)
        : data_(data), scene_(data.scene), story_(data.story), root_(contentRoot) {}

    // Good for one call per checker, since the strings are moved out of problems_. The order of
    // the passes is the order of the report.
    std::vector<std::string> run() {
        checkConversations();
        checkReach();
        checkSceneVariables();
        checkSceneTexts();
        checkFiles();
        checkTextTables();
        // A fault in a line shows in each of its languages; one report is enough.
        std::vector<std::string> once;
        // The set only remembers what was seen, while the vector keeps the order of first
        // appearance. insert() copies the string, so moving it afterwards leaves the set intact.
        std::set<std::string> seen;
        for (std::string& problem : problems_) {
            if (seen.insert(problem).second) {
                once.push_back(std::move(problem));
            }
        }
        return once;
    }

private:
    void problem(const std::string& file, const std::string& place, const std::string& reason) {
        problems_.push_back(fmt::format("{}: {}: {}", file, place, reason));
    }
    void storyProblem(const std::string& place, const std::string& reason) {
        problem(data_.storyFileName, place, reason);
    }
    void sceneProblem(const std::string& place, const std::string& reason) {
        problem(data_.sceneFileName, place, reason);
    }

    // An empty name is looked up like any other, so callers with an optional variable test for
    // empty first.
    void useVariable(const std::string& name, const std::string& file, const std::string& place) {
        if (story_.findVariable(name) == nullptr) {
            problem(file, place,
                    fmt::format("variable '{}' is not declared in {}", name, data_.storyFileName));
        }
    }
    void useVariablesIn(const std::string& code, const std::string& file,
                        const std::string& place) {
        for (const std::string& name : variablesIn(code)) {
            useVariable(name, file, place);
        }
    }

    /// Links and inline pictures of a text shown in this scene.
    void checkMarkup(const std::string& text, const std::string& file, const std::string& place) {
        for (const std::string& id : linksIn(text)) {
            // An id is accepted if it is one of the two fixed names, a web address or a multimedia
            // panel of this scene; anything else is reported as a missing panel.
            const bool known = id == "ID" || id == "OpenGallery" || id.starts_with("http://") ||
                               id.starts_with("https://") || scene_.findMultimedia(id) != nullptr;
            if (!known) {
                problem(file, place, fmt::format("link to missing multimedia panel '{}'", id));
            }
        }
        for (const std::string& name : sheetlessPicturesIn(text)) {
            problem(file, place,
                    fmt::format("inline picture <sprite {}> names no gallery picture", name));
        }
        for (const std::string& name : picturesIn(text)) {
            // What counts as a gallery picture is decided by the file in the scene's Gallery
            // folder, not by the scene's list of gallery items.
            if (!pictureFile("Gallery", name)) {
                problem(file, place,
                        fmt::format("inline picture '{}' is not a gallery picture of '{}'", name,
                                    scene_.scene));
            }
        }
    }

    void checkLanguages(const engine::LocalizedText& text, const std::string& file,
                        const std::string& place) {
        // Starts at 1 because the first language is taken to be covered by the default text. With
        // the languages en, sr and de, only sr and de need a translation; with one language or
        // none the loop does nothing. Only the presence of a translation counts, so an empty one
        // passes.
        for (std::size_t i = 1; i < story_.languages.size(); ++i) {
            const std::string& language = story_.languages[i];
            if (!text.translations.contains(language)) {
                problem(file, place, fmt::format("no text in language '{}'", language));
            }
        }
    }

    void checkConversations() {
        for (const engine::Conversation& conversation : story_.conversations) {
            for (const engine::DialogueEntry& entry : conversation.entries) {
                const std::string place =
                    fmt::format("conversation '{}' entry {}", conversation.title, entry.id);
                useVariablesIn(entry.condition, data_.storyFileName, place);
                useVariablesIn(entry.script, data_.storyFileName, place);
                // An entry without a default text has nothing to translate, so it owes no
                // translations. Its markup checks still run, and an empty text simply yields no
                // links or pictures.
                if (!entry.text.defaultText.empty()) {
                    checkLanguages(entry.text, data_.storyFileName, place);
                }
                checkMarkup(entry.text.defaultText, data_.storyFileName, place);
                // Each translation is scanned on its own, since a link or picture can be mistyped
                // in one language only.
                for (const auto& [language, text] : entry.text.translations) {
                    checkMarkup(text, data_.storyFileName, place);
                }
                for (const std::string& alert : alertsIn(entry.script)) {
                    if (!alertLeadsSomewhere(alert)) {
                        storyProblem(place, fmt::format("alert '{}' names no target", alert));
                    }
                }
            }
        }
    }

    /// The router's order: custom rules, a fan-site page, the gallery, a contact.
    bool alertLeadsSomewhere(const std::string& text) const {
        // A rule matches by its keyword alone; the first match settles the question, whatever the
        // rule's target is.
        for (const SceneFile::AlertRule& rule : scene_.alerts) {
            if (AlertClickRouter::Contains(text, rule.keyword)) {
                return true;
            }
        }
        // A page's name counts only together with "ZuRoze". When no page matches, the text still
        // gets its chance with the gallery and the contacts below.
        if (AlertClickRouter::Contains(text, "ZuRoze")) {
            for (const SceneFile::Page& page : scene_.pages) {
                if (AlertClickRouter::Contains(text, page.name)) {
                    return true;
                }
            }
        }
        if (AlertClickRouter::Contains(text, "gallery")) {
            return true;
        }
        return std::any_of(scene_.contacts.begin(), scene_.contacts.end(),
                           [&](const SceneFile::Contact& contact) {
                               // A contact's key is searched with WordPosition, where a negative
                               // result means not found; position 0, the start of the text, is a
                               // match.
                               return AlertClickRouter::WordPosition(text, contact.key) >= 0;
                           });
    }

    void checkReach() {
        // Breadth-first walk from the contacts' conversations along the entries' links. If a
        // contact opens A, A links to B, and nothing leads to C, then A and B end up here and C is
        // reported.
        std::set<std::string> reached;
        std::deque<std::string> queue;
        for (const SceneFile::Contact& contact : scene_.contacts) {
            // A missing conversation is blamed on the scene file, because the contact there names
            // it, and it is not queued.
            if (story_.findConversation(contact.conversation) == nullptr) {
                sceneProblem(fmt::format("contact '{}'", contact.key),
                             fmt::format("no conversation '{}' in {}", contact.conversation,
                                         data_.storyFileName));
            } else if (reached.insert(contact.conversation).second) {
                queue.push_back(contact.conversation);
            }
        }
        while (!queue.empty()) {
            const engine::Conversation* conversation = story_.findConversation(queue.front());
            queue.pop_front();
            for (const engine::DialogueEntry& entry : conversation->entries) {
                for (const engine::EntryLink& link : entry.links) {
                    // insert() reports true only for a title not met before, so each is queued
                    // once and conversations that link back to each other do not keep the walk
                    // going.
                    if (reached.insert(link.conversation).second) {
                        queue.push_back(link.conversation);
                    }
                }
            }
        }
        // Goes over the story's own list, so the unreached conversations are reported in the
        // story's order.
        for (const engine::Conversation& conversation : story_.conversations) {
            if (!reached.contains(conversation.title)) {
                storyProblem(fmt::format("conversation '{}'", conversation.title),
                             "no contact of the scene and no link leads to it");
            }
        }
    }

    void checkSceneVariables() {
        const std::string& file = data_.sceneFileName;
        // Set once any comment names a chapter, so that a missing "Chapter" variable is reported
        // once for the scene and not for each comment.
        bool chapters = false;
        for (const SceneFile::Page& page : scene_.pages) {
            for (const SceneFile::Post& post : page.posts) {
                const std::string place =
                    fmt::format("fan-site page '{}' post '{}'", page.name, post.name);
                if (!post.unlockVariable.empty()) {
                    useVariable(post.unlockVariable, file, place);
                }
                for (const SceneFile::Comment& comment : post.comments) {
                    chapters = chapters || !comment.chapter.empty();
                }
            }
            for (std::size_t i = 0; i < page.widgets.size(); ++i) {
                const SceneFile::Widget& widget = page.widgets[i];
                const std::string place =
                    fmt::format("fan-site page '{}' widget #{}", page.name, i + 1);
                useVariablesIn(widget.expression, file, place);
                // A widget without a name is not tied to a variable; only its expression is
                // checked. Its place in the message is its position counted from 1.
                if (!widget.name.empty() && !widgetGoverned(widget.name)) {
                    sceneProblem(place, fmt::format("no declared variable 'MF.<group>' shows '{}'",
                                                    widget.name));
                }
            }
        }
        if (chapters) {
            useVariable("Chapter", file, "comments by chapter");
        }
        for (const SceneFile::FeedSource& source : scene_.feed) {
            if (!source.requiredVariable.empty()) {
                useVariable(source.requiredVariable, file,
                            fmt::format("feed source '{}'", source.page));
            }
        }
        // Unlike the optional variables of posts and feed sources, a gallery item's variable is
        // looked up without a test for empty.
        for (const SceneFile::GalleryItem& item : scene_.gallery) {
            useVariable(item.unlockVariable, file,
                        fmt::format("gallery item '{}'", item.unlockVariable));
        }
        if (scene_.end) {
            if (!scene_.end->variable.empty()) {
                useVariable(scene_.end->variable, file, "scene end");
            }
            // Needs no test for empty, since an empty condition yields no variable names.
            useVariablesIn(scene_.end->condition, file, "scene end");
        }
    }

    /// A widget line "<group>.<part>" follows a declared "MF." variable whose rest of the
    /// name, with the separator, begins the line's name.
    bool widgetGoverned(const std::string& name) const {
        return std::any_of(story_.variables.begin(), story_.variables.end(),
                           [&](const engine::VariableDefinition& variable) {
                               // "MF.Ana" governs "Ana.Note", because "Ana." begins that name, but
                               // not "Anabel.Note": the added dot makes the whole group match. The
                               // size test leaves out a bare "MF.", which has no group and would
                               // otherwise match any name that starts with a dot.
                               return variable.name.starts_with("MF.") &&
                                      variable.name.size() > 3 &&
                                      name.starts_with(variable.name.substr(3) + ".");
                           });
    }

    // Applies the link and picture rules of the story's lines to the page bios, posts and
    // multimedia panels, with faults reported against the scene file.
    void checkSceneTexts() {
        const std::string& file = data_.sceneFileName;
        for (const SceneFile::Page& page : scene_.pages) {
            const std::string place = fmt::format("fan-site page '{}'", page.name);
            checkMarkup(page.bio, file, place);
            for (const SceneFile::Post& post : page.posts) {
                checkMarkup(post.text, file, fmt::format("{} post '{}'", place, post.name));
            }
        }
        for (const SceneFile::Multimedia& panel : scene_.multimedia) {
            checkMarkup(panel.text, file, fmt::format("multimedia panel '{}'", panel.name));
        }
    }

    /// The picture `name` in the scene's `folder` (".jpg" or ".png"), when it is on disk.
    bool pictureFile(const std::string& folder, const std::string& name) const {
        // The extension is appended to the string, not put in with replace_extension, so a dot in
        // the name survives: "v1.2" is looked for as v1.2.jpg. A directory of that name does not
        // count.
        const std::filesystem::path base = root_ / "pictures" / scene_.scene / folder / name;
        return std::filesystem::is_regular_file(base.string() + ".jpg") ||
               std::filesystem::is_regular_file(base.string() + ".png");
    }

    // An empty name means that no picture was asked for, so it passes.
    void needPicture(const std::string& folder, const std::string& name, const std::string& place) {
        if (!name.empty() && !pictureFile(folder, name)) {
            sceneProblem(place, fmt::format("no picture 'pictures/{}/{}/{}' (.jpg or .png)",
                                            scene_.scene, folder, name));
        }
    }

    void checkFiles() {
        // The wallpaper is looked for in the folder the scene sets. Pictures of gallery items,
        // posts and panels all come from the fixed "Gallery" folder.
        needPicture(scene_.wallpaperFolder, scene_.defaultWallpaper, "wallpapers");
        for (const SceneFile::GalleryItem& item : scene_.gallery) {
            needPicture("Gallery", item.picture,
                        fmt::format("gallery item '{}'", item.unlockVariable));
        }
        for (const SceneFile::Page& page : scene_.pages) {
            for (const SceneFile::Post& post : page.posts) {
                needPicture("Gallery", post.picture,
                            fmt::format("fan-site page '{}' post '{}'", page.name, post.name));
            }
        }
        for (const SceneFile::Multimedia& panel : scene_.multimedia) {
            needPicture("Gallery", panel.picture, fmt::format("multimedia panel '{}'", panel.name));
        }
        for (const std::string& track : scene_.playlist) {
            // Tracks lie in one music folder under the content root, not below the scene's name,
            // and only .ogg files count: "harbour-fog" needs music/harbour-fog.ogg.
            if (!std::filesystem::is_regular_file(root_ / "music" / (track + ".ogg"))) {
                sceneProblem("playlist", fmt::format("no track 'music/{}.ogg'", track));
            }
        }
    }

    void checkTextTables() {
        for (const engine::TextTable& table : story_.textTables) {
            // Every field must have its translations, even when its default text is empty, which
            // is stricter than the rule for dialogue entries.
            for (const auto& [field, text] : table.fields) {
                checkLanguages(text, data_.storyFileName,
                               fmt::format("text table '{}' field '{}'", table.name, field));
            }
        }
    }

    // scene_ and story_ below refer to parts of this same object.
    const SceneData& data_;
    const SceneFile& scene_;
    const engine::StoryDatabase& story_;
    std::filesystem::path root_;
    // Filled through problem() by all the passes; run() moves the strings out.
    std::vector<std::string> problems_;
};

}  // namespace

// `contentRoot` is the folder that holds "pictures" and "music". An empty result means that no
// pass found a fault.
std::vector<std::string> checkStoryData(const SceneData& data,
                                        const std::filesystem::path& contentRoot) {
    return Checker(data, contentRoot).run();
}

}  // namespace contenttest
