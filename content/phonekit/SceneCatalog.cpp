/*
 * Finds the scene files of a directory, reads each once, works out the story's order from their
 * "next" names and registers a builder per file. The scene data is kept from that first reading,
 * while the story file is loaded again at each build. A builder ends either in the phone or in a
 * screen of errors, so a faulty file still has a scene to open.
 */
#include "content/phonekit/SceneCatalog.h"

#include <algorithm>
#include <cstdlib>
#include <map>
#include <memory>
#include <set>
#include <utility>

#include <nlohmann/json.hpp>

#include "content/phonekit/PhoneKit.h"
#include "content/phonekit/SceneFile.h"
#include "content/phonekit/ScenePictures.h"
#include "engine/core/ContentDirectory.h"
#include "engine/core/Log.h"
#include "engine/dialogue/JsonFields.h"
#include "engine/dialogue/StoryLoader.h"

namespace content {

namespace {

constexpr std::string_view SceneSuffix = ".scene.json";

struct Entry {
    std::filesystem::path file;
    std::string name;
    // Null until registerScenes has read the file; shared, so copies of the entry in the builders
    // keep one result alive.
    std::shared_ptr<const SceneFileResult> result;
};

/// The scene name of a file that could not be read whole: its "scene" field when the JSON
/// holds one, else the file name.
std::string bestName(const std::filesystem::path& file) {
    if (auto text = engine::JsonFields::readFile(file)) {
        // The false turns exceptions off: malformed text gives a discarded value, which is not an
        // object, and the file name is used.
        auto root = nlohmann::json::parse(*text, nullptr, false);
        if (root.is_object() && root.contains("scene") && root["scene"].is_string() &&
            !root["scene"].get<std::string>().empty()) {
            return root["scene"].get<std::string>();
        }
    }
    return file.filename().string();
}

/// The loaded story's conversation titles, for the contacts' check.
std::set<std::string> storyTitles(const engine::StoryDatabase& story) {
    std::set<std::string> titles;
    for (const engine::Conversation& conversation : story.conversations) {
        titles.insert(conversation.title);
    }
    return titles;
}

// The scene file's errors are shown first, as without a scene there is no story name to load.
void build(engine::Engine& engine, const Entry& entry) {
    if (!entry.result->ok()) {
        buildBrokenScene(engine, entry.result->errors);
        return;
    }
    const SceneFile& scene = *entry.result->scene;
    const std::filesystem::path storyFile = entry.file.parent_path() / scene.story;
    // Checked here, not only by the runtime, so a broken story shows on the phone what is
    // wrong instead of an empty phone with the errors in the log alone.
    engine::StoryLoadResult story = engine::loadStoryFile(storyFile, engine.log());
    if (!story.ok()) {
        buildBrokenScene(engine, story.errors, "This scene's story file has errors");
        return;
    }
    const std::set<std::string> titles = storyTitles(*story.database);
    // An unknown conversation is only logged and the phone is still built. A story without
    // conversations skips the check, which would otherwise log every contact.
    for (std::size_t i = 0; i < scene.contacts.size() && !titles.empty(); ++i) {
        const SceneFile::Contact& contact = scene.contacts[i];
        if (!titles.contains(contact.conversation)) {
            const SceneFileError error{
                entry.file.filename().string(), "contact '" + contact.key + "'",
                "no conversation '" + contact.conversation + "' in " + scene.story};
            engine.log().error(error.message(), error.file);
        }
    }
    buildPhoneScene(engine, scene, storyFile, std::move(*story.database));
}

}  // namespace

std::filesystem::path SceneCatalog::storyDirectory() {
    return engine::contentDirectory() / "story";
}

std::vector<std::string> SceneCatalog::registerScenes(engine::Engine& engine,
                                                      const std::filesystem::path& directory) {
    std::vector<Entry> entries;
    std::error_code error;
    // With the error code, a directory that cannot be opened gives an empty range instead of an
    // exception.
    for (const auto& item : std::filesystem::directory_iterator(directory, error)) {
        const std::string name = item.path().filename().string();
        if (name.size() > SceneSuffix.size() && name.ends_with(SceneSuffix)) {
            entries.push_back({item.path(), {}, nullptr});
        }
    }
    // Directory iteration has no set order; sorting keeps the result the same on each run.
    std::sort(entries.begin(), entries.end(),
              [](const Entry& a, const Entry& b) { return a.file.filename() < b.file.filename(); });
    std::map<std::string, std::string> next;
    std::set<std::string> named;
    for (Entry& entry : entries) {
        entry.result =
            std::make_shared<const SceneFileResult>(readSceneFile(entry.file, engine.log()));
        if (entry.result->ok()) {
            const SceneFile& scene = *entry.result->scene;
            entry.name = scene.scene;
            ScenePictures::registerScene(engine, scene);
            if (scene.end && !scene.end->isLast()) {
                next[scene.scene] = scene.end->next;
                named.insert(scene.end->next);
            }
        } else {
            // A broken file adds nothing to `next`, so the scene it would lead to can become a
            // start of its own.
            entry.name = bestName(entry.file);
        }
    }
    // The story's order: from a scene nobody leads to, along the scenes' "next".
    std::vector<std::string> order;
    auto placed = [&](const std::string& name) {
        return std::find(order.begin(), order.end(), name) != order.end();
    };
    // With files a (next c), b and c (the last), only c is named: a gives a, c, then b follows, so
    // the order is a, c, b.
    for (const Entry& start : entries) {
        if (named.contains(start.name) || placed(start.name)) {
            continue;
        }
        // The test for placed names also ends a chain that runs back into itself.
        for (std::string at = start.name; !at.empty() && !placed(at);) {
            // A "next" without a scene here ends the chain and stays out of the order.
            if (std::none_of(entries.begin(), entries.end(),
                             [&](const Entry& e) { return e.name == at; })) {
                break;
            }
            order.push_back(at);
            auto found = next.find(at);
            at = found != next.end() ? found->second : std::string{};
        }
    }
    // Scenes in a closed ring, x to y to x, are all named by another and start no chain; they are
    // added here in file order.
    for (const Entry& entry : entries) {
        if (!placed(entry.name)) {
            order.push_back(entry.name);
        }
    }
    // The entry is captured by value because `entries` is gone by the time a scene is built.
    for (const Entry& entry : entries) {
        engine.registerScene(entry.name, [entry](engine::Engine& e) { build(e, entry); });
    }
    return order;
}

}  // namespace content
