#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Signal.h"

namespace engine {

class Engine;
class KeyValueStore;

/// The numbered save slots of the game, kept in the preference store: slot n is the text
/// value under slotKey(n) ("savesystem_slot_" + n), so a wipe of the store removes every
/// slot. A slot holds versioned JSON of the game data:
///
///     {"format": "phonestory.savedgame", "version": 1, "scene": "Gameplay",
///      "variables": {...VariableSaveData...}}
///
/// The variables include every chat history (they are story variables). Nothing of a slot
/// is ever run as code.
///
/// An engine service: add one per engine run (`SaveSystem::install(engine, store)`), reach it
/// with `SaveSystem::instance()` (throws NullReferenceError when the run has none) or
/// `hasInstance()`. It lives as long as the engine and survives scene loads; the store must
/// outlive it (add the store first). It works on the running DialogueManager
/// (DialogueManager::instance()); without one, saves and loads log an error and do nothing.
///
/// Frames: saveToSlot() is asynchronous. A save asked for in frame f (or between frames f
/// and f + 1) is taken at the input step of frame f + 1, before any component starts or
/// updates in it: then every dialogue UI records what it shows (DialogueUI::recordForSave),
/// the game data of that moment is written into the slot, the slot's number is stored under
/// "savedgame_lastSlotNum" (an int) and the store is flushed. Until then hasSavedGameInSlot()
/// reports the slot's previous state. At the engine's quit (Engine::broadcastQuit), after
/// every component has heard onQuit, the saves still waiting are taken at once
/// (takePendingSavesNow), so they reach the disk with the host's last flush. Everything else
/// happens inside the call. Main thread only.
class SaveSystem {
public:
    static constexpr std::string_view LastSlotKey = "savedgame_lastSlotNum";
    static constexpr std::string_view SlotKeyPrefix = "savesystem_slot_";
    static constexpr std::string_view Format = "phonestory.savedgame";
    static constexpr int Version = 1;
    /// Scene names of the form "index:3" name a scene by its place in the scene list.
    static constexpr std::string_view SceneIndexPrefix = "index:";

    SaveSystem(Engine& engine, KeyValueStore& store);
    ~SaveSystem();
    SaveSystem(const SaveSystem&) = delete;
    SaveSystem& operator=(const SaveSystem&) = delete;

    /// Adds a save system to `engine` as a service and returns it.
    static SaveSystem& install(Engine& engine, KeyValueStore& store);
    /// True when the running engine has a save system.
    static bool hasInstance();
    /// The running engine's save system; throws NullReferenceError when there is none.
    static SaveSystem& instance();

    /// "savesystem_slot_" + n in decimal.
    static std::string slotKey(int slot);

    // Slots (n is 0 or more; a negative slot logs an error and does nothing) -----------------

    /// True when the store holds slot n (a damaged slot counts: it is kept).
    bool hasSavedGameInSlot(int slot) const;
    /// Saves the game into slot n at the next frame (see Frames above). Several saves
    /// asked for before then are taken in the order asked.
    void saveToSlot(int slot);
    /// Applies slot n's game data in the running scene, now: the variables (chat histories
    /// included) are replaced, every conversation is stopped and every dialogue UI is told
    /// (DialogueUI::gameDataReplaced). With restoreSceneOnLoad on and another scene saved,
    /// that scene is loaded first and the data applied once it has loaded.
    /// An empty slot logs a warning; a damaged one logs an error, is kept, and changes
    /// nothing. Returns true when the data was applied (or will be, after the scene load).
    bool loadFromSlot(int slot);
    /// Removes slot n (and a save of it still waiting for its frame) and flushes the store.
    void deleteSavedGameInSlot(int slot);
    /// Saves asked for and not yet taken.
    std::size_t pendingSaves() const { return pending_.size(); }
    /// Takes every save asked for and not yet taken, now, in the order asked, whatever frame
    /// it was asked in. The engine's quit runs it; a host that asks for a save after the quit
    /// has been broadcast calls it itself before its last flush.
    void takePendingSavesNow();

    // Game state and scenes -------------------------------------------------------------------

    /// A fresh game in the running scene: drops saves not yet taken, stops every
    /// conversation, sets every variable back to its initial value, tells every dialogue UI,
    /// then raises gameReset. Slots in the store stay.
    void resetGameState();
    /// resetGameState(), then loadScene(sceneName).
    void restartGame(std::string_view sceneName);
    /// Loads a scene by name (or "index:N" from the scene list) through Engine::loadScene:
    /// inside a frame at its end, outside at once. beforeSceneChange() comes first. An index
    /// outside the list, or a scene the engine does not have, logs an error and loads nothing.
    void loadScene(std::string_view name);
    /// Raises sceneChanging: the scene is about to be replaced.
    void beforeSceneChange();

    /// Scene names in build order, for "index:N" names and the index of sceneLoaded.
    void setSceneList(std::vector<std::string> names) { scenes_ = std::move(names); }
    const std::vector<std::string>& sceneList() const { return scenes_; }
    /// The place of `name` in the scene list, or -1.
    int sceneIndex(std::string_view name) const;

    /// Off (the default): a load applies the data in the running scene. On: a load first
    /// loads the scene the slot was saved in, when that is another one.
    bool restoreSceneOnLoad = false;

    // Game data ---------------------------------------------------------------------------------

    /// The game data as a slot would hold it now (without asking the UIs to record). Needs
    /// a running DialogueManager; empty text without one (an error is logged).
    std::string gameData();
    /// Applies game data as loadFromSlot does, without the scene. `where` names it in log
    /// lines ("slot 3"). False, changing nothing, when it is damaged.
    bool applyGameData(std::string_view data, std::string_view where);

    // Notifications ----------------------------------------------------------------------------

    /// After a scene has loaded: its name and its place in the scene list (-1 when not listed).
    Signal<const std::string&, int>& sceneLoaded() { return sceneLoaded_; }
    /// Before beforeSceneChange() returns.
    Signal<>& sceneChanging() { return sceneChanging_; }
    /// After a save has been written into slot n (at the frame after saveToSlot).
    Signal<int>& saved() { return saved_; }
    /// After a load applied slot n's data.
    Signal<int>& loaded() { return loaded_; }
    /// At the end of resetGameState().
    Signal<>& gameReset() { return gameReset_; }

private:
    /// Takes the saves asked for before frame `frame`.
    void takePendingSaves(std::int64_t frame);
    void store(int slot);
    bool validSlot(int slot, std::string_view operation) const;

    Engine& engine_;
    KeyValueStore& store_;
    std::vector<std::string> scenes_;
    /// Slots to save and the frame each was asked for in.
    struct PendingSave {
        int slot;
        std::int64_t frame;
    };
    std::vector<PendingSave> pending_;
    /// Data of a load that waits for its scene.
    std::string dataAfterLoad_;
    int slotAfterLoad_ = -1;
    Signal<const std::string&, int> sceneLoaded_;
    Signal<> sceneChanging_;
    Signal<int> saved_;
    Signal<int> loaded_;
    Signal<> gameReset_;
    Connection inputPhase_;
    Connection engineSceneLoaded_;
    Connection engineQuit_;
};

}  // namespace engine
