/*
 * Runs a timed loop in which a cycle waits, saves once and starts its successor through
 * startAutoSave, where the kept handle checkRoutineSave decides whether a new cycle may begin.
 * SafeShutdown stops the kept cycle and deactivates the object, with isShuttingDown guarding
 * against repeats.
 */
#include "Scripts/Autosave.h"

#include <fmt/core.h>

#include "SaveSlots/SaveHelper.h"
#include "Scripts/TextMatching.h"
#include "Scripts/Utility.h"
#include "engine/core/Engine.h"
#include "engine/dialogue/SaveSystem.h"

void Autosave::onEnable() {
    // Cleared on enable, since a flag left set by an earlier disable would make the next
    // SafeShutdown return at once.
    isShuttingDown = false;
    if (checkRoutineSave) {
        log().info("autosave kororutina nije null", describe());
        return;
    }
    startRoutine(updateAutoSaveCororutine());
    log().info("Pokrecem autosave kororutinu", describe());
}

void Autosave::startAutoSave() {
    if (!checkRoutineSave) {
        checkRoutineSave = startRoutine(updateAutoSaveCororutine());
    }
}

engine::Routine Autosave::updateAutoSaveCororutine() {
    // The wait comes first, so with a frequency of 60 the first save falls 60 s after the start.
    co_await engine::WaitForSeconds{autoSaveFrequency};
    log().info("AUTOSAVE SE DESAVA", describe());
    try {
        updateSave();
    } catch (const std::exception& e) {
        // A failed save is only logged, so the next cycle still gets its turn.
        log().error(std::string("[AutoSave Update Error] ") + e.what(), describe());
    }
    // Must be emptied before the call below, which starts nothing while a handle is kept.
    checkRoutineSave = {};
    startAutoSave();
}

void Autosave::updateSave() {
    auto& saves = engine::SaveSystem::instance();
    const bool has0 = saves.hasSavedGameInSlot(0);
    const bool has9 = saves.hasSavedGameInSlot(9);
    if (!has0) {
        log().info(has9 ? "Usao sam u drugi autosave SLOT 0" : "Usao sam u prvi autosave  SLOT 0",
                   describe());
        saveHelper->SaveGame(0);
    } else if (!has9) {
        log().info("Usao sam u treci autosave  SLOT 9", describe());
        saveHelper->SaveGame(9);
    } else {
        const auto [t0, t9] = Utility::readAutosaveStamps(*saveHelper);
        // With stamps 10:05 in slot 0 and 10:06 in slot 9, slot 0 is overwritten; slot 9 then
        // holds the earlier stamp and is next.
        if (t0 < t9) {
            saveHelper->SaveGame(0);
            log().info("Snimam na prvi autosave SLOT 0, jer je manji", describe());
        } else if (t9 < t0) {
            saveHelper->SaveGame(9);
            log().info("Snimam na drugi autosave SLOT 9 jer je manji", describe());
        }
    }
    const std::string summary = saveHelper->GetSlotSummary(0);
    // Logs what follows the first K, or the whole summary when there is none.
    const auto k = summary.find('K');
    log().info(std::string(k == std::string::npos ? std::string_view(summary)
                                                  : TextMatching::trimmedStart(
                                                        std::string_view(summary).substr(k + 1))),
               describe());
}

void Autosave::SafeShutdown() {
    if (isShuttingDown) {
        log().info("True je isshuttingdown", describe());
        return;
    }
    // Set before the object is deactivated below, so a call that comes back through onDisable
    // stops at the guard above.
    isShuttingDown = true;
    if (checkRoutineSave) {
        try {
            log().info("Gasim autosave kororutinu", describe());
            stopRoutine(checkRoutineSave);
        } catch (const std::exception& e) {
            log().info(e.what(), describe());
        }
        checkRoutineSave = {};
    }
    // A component always has its object while its hooks run; when the object is on its way
    // out, deactivating it again changes nothing.
    try {
        log().info("Gasim autosave objekat", describe());
        object().setActive(false);
    } catch (const std::exception& e) {
        log().info(e.what(), describe());
    }
}

void AutoSaveNotif::onStart() {
    object().setActive(!saveHelper->HasAnySavedGame());
}
