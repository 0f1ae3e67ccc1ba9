#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

class SaveHelper;

/// Saves the game by itself every `autoSaveFrequency` seconds of game time into the
/// rotating autosave pair, slots 0 and 9: an empty slot of the pair first (0 before 9), else
/// the one whose summary stamp shows the earlier time of day; equal stamps save nothing.
/// The first of disable, destroy and application quit stops the loop once and deactivates
/// the component's own object.
class Autosave : public engine::Component {
    PHONESTORY_COMPONENT(Autosave)
public:
    /// The running cycle, when started through startAutoSave.
    engine::RoutineHandle checkRoutineSave;
    /// Seconds of game time between autosaves.
    float autoSaveFrequency = 60.0f;
    engine::Ref<SaveHelper> saveHelper;
    bool isShuttingDown = false;

    /// Starts the next cycle and keeps its handle, unless one is kept already.
    void startAutoSave();
    /// One autosave decision and save.
    void updateSave();
    engine::Routine updateAutoSaveCororutine();
    void SafeShutdown();

    void onEnable() override;
    void onStart() override { isShuttingDown = false; }
    void onDisable() override { SafeShutdown(); }
    void onDestroy() override { SafeShutdown(); }
    void onQuit() override { SafeShutdown(); }
};

/// The first-launch notice: shows its own object at start only while no saved game exists.
class AutoSaveNotif : public engine::Component {
    PHONESTORY_COMPONENT(AutoSaveNotif)
public:
    engine::Ref<SaveHelper> saveHelper;

    void onStart() override;
};
