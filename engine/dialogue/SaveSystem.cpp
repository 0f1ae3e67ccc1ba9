/*
 * Saves the scene name and the dialogue variables as JSON text in numbered slots of a key-value
 * store, and brings them back. Saves are queued by saveToSlot() and written by store() in the
 * Input phase of a later frame, or at once through takePendingSavesNow(), as happens on quitting.
 * A load checks the whole text before it changes anything; if the game was saved in another scene,
 * the text waits in dataAfterLoad_ and slotAfterLoad_ until the engine reports a scene loaded.
 * Listeners learn of saves, loads, resets and scene changes through signals emitted after the
 * work, except sceneChanging_, which comes before it.
 */
#include "engine/dialogue/SaveSystem.h"

#include <charconv>
#include <cstdint>
#include <limits>
#include <optional>
#include <utility>

#include <fmt/format.h>

#include "engine/core/Engine.h"
#include "engine/dialogue/DialogueManager.h"
#include "engine/dialogue/JsonText.h"
#include "engine/dialogue/VariableSaveData.h"
#include "engine/store/Json.h"
#include "engine/store/KeyValueStore.h"

namespace engine {
namespace {

constexpr const char* LogContext = "SaveSystem";

// The checked parts of a slot's game data.
struct GameData {
    std::string scene;
    VariableSaveData::Values variables;
};

// Reads a slot's game data straight from the text: no JSON tree of its variables (most of a
// slot) is ever built.
std::optional<GameData> readGameData(std::string_view text, std::string& error) {
    // The members are collected as optionals, so their order in the text does not matter and a
    // missing one is noticed after the envelope has been read.
    json::Reader reader(text);
    std::optional<std::string> scene;
    std::optional<VariableSaveData::Values> variables;
    const auto member = [&](const std::string& key, json::Reader& in, std::string& why) {
        if (key == "variables") {
            std::string inner;
            variables = VariableSaveData::read(in, inner);
            if (!variables) {
                why = "its variables: " + inner;
            }
            return variables.has_value();
        }
        // Members with other keys are read as well, to move the reader past them, and their values
        // are dropped.
        std::optional<json::Scalar> value = in.readValue();
        if (!value) {
            return false;
        }
        if (key == "scene") {
            std::string* name = std::get_if<std::string>(&*value);
            // A scene that is not a text leaves the optional empty, so it ends in the same error
            // as a missing one.
            scene = name != nullptr ? std::optional(std::move(*name)) : std::nullopt;
        }
        return true;
    };
    if (!readEnvelope(reader, SaveSystem::Format, SaveSystem::Version, member, error)) {
        return std::nullopt;
    }
    if (!reader.atEnd()) {
        error = "more data after the end";
        return std::nullopt;
    }
    if (!scene) {
        error = "'scene' is missing or not a text";
        return std::nullopt;
    }
    if (!variables) {
        error = "'variables' is missing";
        return std::nullopt;
    }
    return GameData{std::move(*scene), std::move(*variables)};
}

void tellDialogueUIs(Engine& engine, bool beforeSave) {
    for (DialogueUI* ui : engine.findAll<DialogueUI>(true)) {
        if (beforeSave) {
            ui->recordForSave();
        } else {
            ui->gameDataReplaced();
        }
    }
}

// Applies checked game data in the running scene; false without a dialogue runtime.
bool applyChecked(Engine& engine, const GameData& data, std::string_view where) {
    // Looked up before anything is touched, so a refused load leaves the variables, conversations
    // and UIs as they were.
    DialogueManager* manager = DialogueManager::findInstance();
    if (manager == nullptr) {
        engine.log().error(fmt::format("Saved game in {} was not loaded (the slot is kept): no "
                                       "dialogue runtime is running",
                                       where),
                           LogContext);
        return false;
    }
    VariableSaveData::apply(manager->variables(), data.variables);
    // The conversations ran on the old variables; the UIs showed them.
    manager->stopAllConversations();
    // Comes last, so that gameDataReplaced() finds the new variables in place and the
    // conversations stopped.
    tellDialogueUIs(engine, false);
    return true;
}

void reportDamaged(Log& log, std::string_view where, std::string_view error) {
    log.error(fmt::format("Saved game in {} is damaged and was not loaded (the slot is kept): {}",
                          where, error),
              LogContext);
}

}  // namespace

SaveSystem::SaveSystem(Engine& engine, KeyValueStore& store) : engine_(engine), store_(store) {
    // The phase passes the current frame and only older requests are taken: a save asked for in
    // frame 10 is left alone in that frame's Input phase and written in frame 11.
    inputPhase_ =
        engine_.onPhase(FramePhase::Input, [this] { takePendingSaves(engine_.time().frameCount); });
    engineQuit_ = engine_.onQuitting([this] { takePendingSavesNow(); });
    engineSceneLoaded_ = engine_.sceneLoaded().connect([this](const std::string& name) {
        // A slot of -1 means that no load is waiting for a scene.
        if (slotAfterLoad_ >= 0) {
            // Both members are emptied before the data is applied, so a listener that loads again
            // starts from a clean state and the next scene does not apply the same data twice.
            const std::string data = std::exchange(dataAfterLoad_, {});
            const int slot = std::exchange(slotAfterLoad_, -1);
            if (applyGameData(data, fmt::format("slot {}", slot))) {
                loaded_.emit(slot);
            }
        }
        // Emitted after the saved data is in, so listeners of the new scene see the loaded
        // variables. The index is -1 for a scene that is not in scenes_.
        sceneLoaded_.emit(name, sceneIndex(name));
    });
}

SaveSystem::~SaveSystem() = default;

SaveSystem& SaveSystem::install(Engine& engine, KeyValueStore& store) {
    return engine.emplaceService<SaveSystem>(engine, store);
}

bool SaveSystem::hasInstance() {
    Engine* engine = Engine::current();
    return engine != nullptr && engine->findService<SaveSystem>() != nullptr;
}

SaveSystem& SaveSystem::instance() {
    Engine* engine = Engine::current();
    if (engine == nullptr) {
        throw NullReferenceError("no save system: no engine is running");
    }
    return engine->service<SaveSystem>();
}

std::string SaveSystem::slotKey(int slot) {
    return fmt::format("{}{}", SlotKeyPrefix, slot);
}

bool SaveSystem::validSlot(int slot, std::string_view operation) const {
    if (slot < 0) {
        engine_.log().error(
            fmt::format("Cannot {} slot {}: slots are numbered from 0", operation, slot),
            LogContext);
        return false;
    }
    return true;
}

// Slots ------------------------------------------------------------------------------------

bool SaveSystem::hasSavedGameInSlot(int slot) const {
    // A negative slot simply holds nothing; unlike validSlot(), this logs no error.
    return slot >= 0 && store_.hasKey(slotKey(slot));
}

void SaveSystem::saveToSlot(int slot) {
    if (!validSlot(slot, "save")) {
        return;
    }
    // Only queues the request with its frame; the game data is gathered in store(), so it holds
    // the state of that later moment. Two requests for one slot are both carried out, in order.
    pending_.push_back({slot, engine_.time().frameCount});
}

void SaveSystem::takePendingSavesNow() {
    // No real frame number reaches this limit, so requests made in the current frame are taken
    // too.
    takePendingSaves(std::numeric_limits<std::int64_t>::max());
}

void SaveSystem::takePendingSaves(std::int64_t frame) {
    // Taken one by one from the front: a listener of saved() may ask for more.
    while (!pending_.empty() && pending_.front().frame < frame) {
        const int slot = pending_.front().slot;
        // Removed before store() runs, because a listener of saved() may add to or erase from
        // pending_ and the front would then be another entry.
        pending_.erase(pending_.begin());
        store(slot);
    }
}

void SaveSystem::store(int slot) {
    // Checked first because gameData() returns an empty text without a runtime, which would
    // overwrite a good save in the slot.
    if (DialogueManager::findInstance() == nullptr) {
        engine_.log().error(
            fmt::format("Slot {} was not saved: no dialogue runtime is running", slot), LogContext);
        return;
    }
    // Comes before gameData(), so that whatever recordForSave() puts into the variables is part of
    // the saved text.
    tellDialogueUIs(engine_, true);
    const std::string data = gameData();
    store_.setInt(LastSlotKey, slot);
    store_.setString(slotKey(slot), data);
    // A failed write is logged and no more: the store holds the new value in memory, and saved()
    // is still emitted.
    if (!store_.flush()) {
        engine_.log().error(fmt::format("Slot {} is saved in memory only: the preference store "
                                        "could not be written",
                                        slot),
                            LogContext);
    }
    saved_.emit(slot);
}

bool SaveSystem::loadFromSlot(int slot) {
    if (!validSlot(slot, "load")) {
        return false;
    }
    if (!hasSavedGameInSlot(slot)) {
        engine_.log().warning(fmt::format("Slot {} holds no saved game; nothing loaded", slot),
                              LogContext);
        return false;
    }
    const std::string where = fmt::format("slot {}", slot);
    const std::string text = store_.getString(slotKey(slot));
    std::string error;
    // Parsed before any scene change, so a damaged slot leaves the player in the running scene
    // with nothing altered.
    std::optional<GameData> data = readGameData(text, error);
    if (!data) {
        reportDamaged(engine_.log(), where, error);
        return false;
    }
    if (restoreSceneOnLoad && data->scene != engine_.activeScene().name()) {
        if (engine_.hasScene(data->scene)) {
            // Set before loadScene(), so the scene-loaded handler finds them however soon it is
            // called. It gets the raw text and parses it again.
            dataAfterLoad_ = text;
            slotAfterLoad_ = slot;
            loadScene(data->scene);
            // True here means that the load is under way; the variables are still the old ones
            // until the scene is loaded, and loaded() is emitted then.
            return true;
        }
        engine_.log().warning(fmt::format("Saved game in {} was made in scene '{}', which this "
                                          "game does not have; it is loaded in '{}'",
                                          where, data->scene, engine_.activeScene().name()),
                              LogContext);
    }
    if (!applyChecked(engine_, *data, where)) {
        return false;
    }
    loaded_.emit(slot);
    return true;
}

void SaveSystem::deleteSavedGameInSlot(int slot) {
    if (!validSlot(slot, "delete")) {
        return;
    }
    // Saves still queued for the slot go too, or the next Input phase would create the deleted
    // slot again.
    std::erase_if(pending_, [slot](const PendingSave& save) { return save.slot == slot; });
    store_.deleteKey(slotKey(slot));
    store_.flush();
}

// Game data --------------------------------------------------------------------------------

std::string SaveSystem::gameData() {
    DialogueManager* manager = DialogueManager::findInstance();
    if (manager == nullptr) {
        engine_.log().error("No game data to save: no dialogue runtime is running", LogContext);
        return {};
    }
    // Written straight as text: a large game's variables would cost more as a JSON tree.
    std::string data;
    // Leaves the JSON object open: the members below each begin with a comma, and the '}' at the
    // end closes it.
    appendEnvelope(data, Format, Version);
    data += R"(,"scene":)";
    appendJsonString(data, engine_.activeScene().name());
    data += R"(,"variables":)";
    VariableSaveData::appendSaveText(data, manager->variables(), engine_.log());
    data += '}';
    return data;
}

// Applies the data in whatever scene is running: the saved scene name must be present, but it is
// not compared or loaded. The caller emits loaded(), as the scene-loaded handler does.
bool SaveSystem::applyGameData(std::string_view text, std::string_view where) {
    std::string error;
    std::optional<GameData> data = readGameData(text, error);
    if (!data) {
        reportDamaged(engine_.log(), where, error);
        return false;
    }
    return applyChecked(engine_, *data, where);
}

// Game state and scenes --------------------------------------------------------------------

void SaveSystem::resetGameState() {
    // Queued saves and a load waiting for its scene are dropped, so that neither writes the reset
    // state into a slot nor brings old variables back after the reset.
    pending_.clear();
    slotAfterLoad_ = -1;
    dataAfterLoad_.clear();
    if (DialogueManager* manager = DialogueManager::findInstance()) {
        // Conversations end before the database is reset, so none is running while its variables
        // are replaced.
        manager->stopAllConversations();
        manager->resetDatabase();
        tellDialogueUIs(engine_, false);
    }
    gameReset_.emit();
}

void SaveSystem::restartGame(std::string_view sceneName) {
    // Comes first, so the new scene starts on reset variables; the reset stands even if
    // loadScene() refuses the name.
    resetGameState();
    loadScene(sceneName);
}

void SaveSystem::loadScene(std::string_view name) {
    std::string scene(name);
    if (name.starts_with(SceneIndexPrefix)) {
        const std::string_view digits = name.substr(SceneIndexPrefix.size());
        int index = -1;
        const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), index);
        // The whole rest of the name must be a number within the list: with 3 scenes "2" picks the
        // last, while "3", "-1", "2x" and an empty rest are refused.
        if (ec != std::errc() || end != digits.data() + digits.size() || index < 0 ||
            static_cast<std::size_t>(index) >= scenes_.size()) {
            engine_.log().error(fmt::format("Scene '{}' was not loaded: the scene list has {} "
                                            "scenes",
                                            name, scenes_.size()),
                                LogContext);
            return;
        }
        scene = scenes_[static_cast<std::size_t>(index)];
    }
    if (!engine_.hasScene(scene)) {
        engine_.log().error(fmt::format("Scene '{}' was not loaded: there is no such scene", scene),
                            LogContext);
        return;
    }
    // Reached only once the scene is known to exist, so sceneChanging() is not emitted for a
    // refused name, and listeners run before the engine is asked to load.
    beforeSceneChange();
    engine_.loadScene(scene);
}

void SaveSystem::beforeSceneChange() {
    sceneChanging_.emit();
}

int SaveSystem::sceneIndex(std::string_view name) const {
    for (std::size_t i = 0; i < scenes_.size(); ++i) {
        // The first match wins if a scene is listed twice.
        if (scenes_[i] == name) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

}  // namespace engine
