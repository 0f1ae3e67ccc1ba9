/*
 * Keeps numbered saves in step with their texts in the preference store. The save system decides
 * whether a slot is filled; the store adds a summary, a details text and the number of the last
 * slot saved. Saving writes the slot first and its texts after it, deleting removes the texts
 * first. Quick save goes through the same path on a slot of its own, and quick load takes the last
 * slot saved, whichever way it was saved. The return to the title menu ends in a static handler
 * that runs once the next scene has loaded.
 */
#include "SaveSlots/SaveHelper.h"

#include <fmt/core.h>

#include "engine/core/Engine.h"
#include "engine/core/ProcessWide.h"
#include "engine/culture/CultureContext.h"
#include "engine/culture/DateTimeFormat.h"
#include "engine/dialogue/DialogueManager.h"
#include "engine/dialogue/InputDeviceManager.h"
#include "engine/dialogue/SaveSystem.h"
#include "engine/dialogue/TitleMenu.h"
#include "engine/dialogue/VariableTable.h"
#include "engine/store/KeyValueStore.h"

using engine::DialogueManager;
using engine::SaveSystem;

namespace {
// The title menu's scene-loaded subscription outlives the helper, whose scene the load
// replaces; it is kept at class level, as one subscription at most.
engine::ProcessWide<engine::Connection> titleMenuOnSceneLoaded;

constexpr const char* QuickSaveSlotKey = "savedgame_quickSaveSlot";

// Puts `value` in place of the first "{0}", whose length is the 3 below: "{0} [QUICK SAVE]" with
// "Slot 3" gives "Slot 3 [QUICK SAVE]". A format without the placeholder comes back unchanged, so
// the value does not appear.
std::string replaceFirstPlaceholder(const std::string& format, const std::string& value) {
    std::string out = format;
    const auto at = out.find("{0}");
    if (at != std::string::npos) {
        out.replace(at, 3, value);
    }
    return out;
}
}  // namespace

engine::KeyValueStore& SaveHelper::prefs() const {
    return engine().service<engine::KeyValueStore>();
}

std::string SaveHelper::GetSlotSummaryKey(int slotNum) {
    return fmt::format("savedgame_{}_summary", slotNum);
}

std::string SaveHelper::GetSlotDetailsKey(int slotNum) {
    return fmt::format("savedgame_{}_details", slotNum);
}

// For slot 2, CountFrom0 gives "Slot 2", CountFrom1 gives "Slot 3" and Omit gives an empty text.
// Only the shown number shifts; keys and saves use the number as passed.
std::string SaveHelper::GetSlotNumText(int slotNum) const {
    switch (slotFormatInSummary) {
        case SlotFormatInSummary::CountFrom0:
            return fmt::format("Slot {}", slotNum);
        case SlotFormatInSummary::CountFrom1:
            return fmt::format("Slot {}", slotNum + 1);
        case SlotFormatInSummary::Omit:
            break;
    }
    return {};
}

void SaveHelper::onStart() {
    m_inputDeviceManager = engine::InputDeviceManager::findInstance();
}

void SaveHelper::onUpdate() {
    if (!m_inputDeviceManager) {
        return;
    }
    // An empty button name turns its shortcut off. When both buttons go down in one frame, only
    // the save runs.
    if (!quickSaveButton.empty() && m_inputDeviceManager->getButtonDown(quickSaveButton)) {
        QuickSave();
    } else if (!quickLoadButton.empty() && m_inputDeviceManager->getButtonDown(quickLoadButton)) {
        QuickLoad();
    }
}

bool SaveHelper::IsGameSavedInSlot(int slotNum) {
    return SaveSystem::instance().hasSavedGameInSlot(slotNum);
}

std::string SaveHelper::GetSlotSummary(int slotNum) {
    // The save system is asked first, so a text left in the store for a slot without a save is not
    // shown.
    return IsGameSavedInSlot(slotNum) ? prefs().getString(GetSlotSummaryKey(slotNum))
                                      : emptySlotText;
}

std::string SaveHelper::GetSlotDetails(int slotNum) {
    return IsGameSavedInSlot(slotNum) ? prefs().getString(GetSlotDetailsKey(slotNum))
                                      : std::string();
}

// Slot 2 counted from 1 gives "Slot 3", a line break, "Time: ", the time in the current culture,
// "K" and a stamp such as "14:05:09". SlotButtonLabels cuts at that "K", so the marker must stay
// between the two times. With the slot text omitted there is no leading line break.
std::string SaveHelper::GetCurrentSummary(int slotNum) {
    const std::string slotText = GetSlotNumText(slotNum);
    if (!includeTimeInSummary) {
        return slotText;
    }
    const auto& cultures = engine().service<engine::CultureContext>();
    // The stamp is read first, the general text after it, as two readings of the clock.
    const std::string stamp = engine::formatDateTime(cultures.now(), SummaryTimeFormat,
                                                     engine::CultureContext::invariant());
    const std::string general = engine::generalDateTime(cultures.now(), cultures.current());
    std::string summary = slotText;
    if (!slotText.empty()) {
        summary += '\n';
    }
    summary += "Time: ";
    summary += general;
    summary += SummaryTimeMarker;
    summary += stamp;
    return summary;
}

// The summary is built anew here, with new clock readings, so its time can differ slightly from
// the summary stored by the same save. The handler comes last and may change the whole text, as it
// gets it by reference.
std::string SaveHelper::GetCurrentDetails(int slotNum) {
    std::string details = GetCurrentSummary(slotNum);
    auto& variables = DialogueManager::instance().variables();
    if (variables.exists("CurrentStage")) {
        details += '\n';
        details += variables.getText("CurrentStage");
    }
    if (RecordExtraSlotDetailsHandler) {
        RecordExtraSlotDetailsHandler(slotNum, details);
    }
    return details;
}

bool SaveHelper::HasLastSavedGame() {
    return prefs().hasKey(GetLastSavedGameKey());
}

// Only slots 0 to 99 are looked at; a save in slot 100 would not count.
bool SaveHelper::HasAnySavedGame() {
    for (int slot = 0; slot <= 99; ++slot) {
        if (IsGameSavedInSlot(slot)) {
            return true;
        }
    }
    return false;
}

void SaveHelper::SaveGame(int slotNum) {
    SaveGameNow(slotNum);
}

void SaveHelper::SaveGameNow(int slotNum) {
    log().info(fmt::format("Snimam u save helperu na slot {}", slotNum), describe());
    SaveSystem::instance().saveToSlot(slotNum);
    prefs().setString(GetSlotSummaryKey(slotNum), GetCurrentSummary(slotNum));
    prefs().setString(GetSlotDetailsKey(slotNum), GetCurrentDetails(slotNum));
    // Both LoadLastSavedGame and SetQuickSaveSlotSummaryText find their slot through this key.
    prefs().setInt(GetLastSavedGameKey(), slotNum);
}

void SaveHelper::LoadGame(int slotNum) {
    LoadGameNow(slotNum);
}

void SaveHelper::LoadGameNow(int slotNum) {
    // A running conversation is stopped before the slot's state replaces the current one.
    if (DialogueManager::hasInstance()) {
        DialogueManager::instance().stopConversation();
    }
    SaveSystem::instance().loadFromSlot(slotNum);
}

void SaveHelper::LoadLastSavedGame() {
    if (HasLastSavedGame()) {
        LoadGame(prefs().getInt(GetLastSavedGameKey(), 0));
    }
}

void SaveHelper::LoadCurrentSlot() {
    LoadGame(currentSlotNum_);
}

// The first call takes the lowest free slot and stores it: with 0 and 1 filled, it is 2. Later
// calls return the stored number without a search, so each quick save overwrites the one before.
// DeleteSavedGame leaves this key alone, so the choice outlives a delete.
int SaveHelper::GetQuickSaveSlot() {
    if (!prefs().hasKey(QuickSaveSlotKey)) {
        int slot = 0;
        while (IsGameSavedInSlot(slot)) {
            ++slot;
        }
        prefs().setInt(QuickSaveSlotKey, slot);
    }
    return prefs().getInt(QuickSaveSlotKey, 0);
}

void SaveHelper::QuickSave() {
    SaveGame(GetQuickSaveSlot());
    // The mark is added half a second later to the summary that SaveGame has already written.
    invoke("SetQuickSaveSlotSummaryText", 0.5, [this] { SetQuickSaveSlotSummaryText(); });
}

void SaveHelper::SetQuickSaveSlotSummaryText() {
    const int slot = prefs().getInt(GetLastSavedGameKey(), 0);
    const std::string key = GetSlotSummaryKey(slot);
    prefs().setString(key, replaceFirstPlaceholder(quickSaveSummaryText, prefs().getString(key)));
}

void SaveHelper::QuickLoad() {
    LoadLastSavedGame();
}

void SaveHelper::RestartGame() {
    DialogueManager::instance().resetDatabase();
    SaveSystem::instance().restartGame(firstGameplayScene);
}

void SaveHelper::LoadLevel(const std::string& levelName, int /*loadingSceneIndex*/) {
    SaveSystem::instance().loadScene(levelName);
}

void SaveHelper::HandleLevelLoaded(int /*level*/) {
    // The runtime has no quest tracker to update; nothing to send.
}

void SaveHelper::DeleteSavedGame(int slotNum) {
    // The save system flushes as it deletes the slot: every key of the slot goes before that,
    // so the file never names a slot it no longer holds.
    prefs().deleteKey(GetSlotSummaryKey(slotNum));
    prefs().deleteKey(GetSlotDetailsKey(slotNum));
    // Compared before the key goes, so deleting another slot keeps the last-slot record. The
    // default 0 means that slot 0 also matches when no slot is recorded.
    if (prefs().getInt(GetLastSavedGameKey(), 0) == slotNum) {
        prefs().deleteKey(GetLastSavedGameKey());
    }
    SaveSystem::instance().deleteSavedGameInSlot(slotNum);
    // Called last, when the slot and its texts have been deleted.
    if (DeleteSlotHandler) {
        DeleteSlotHandler(slotNum);
    }
}

// Conversations end and the save system is told of the scene change before any reset, so that both
// still meet the old game state. The title menu is looked up in the present scene, since its scene
// index is needed to start the load.
void SaveHelper::ReturnToTitleMenu() {
    if (returningToTitleMenu) {
        returningToTitleMenu();
    }
    DialogueManager::instance().stopAllConversations();
    auto& saves = SaveSystem::instance();
    saves.beforeSceneChange();
    if (resetGameOnReturnToTitle) {
        saves.resetGameState();
    }
    auto* title = engine().findFirst<engine::TitleMenu>();
    if (title == nullptr) {
        throw engine::NullReferenceError("no title menu in the scene");
    }
    // Index 0 gives the scene name "index:0".
    saves.loadScene(fmt::format("index:{}", title->titleSceneIndex));
    // Drops the handler of an earlier return, so that one scene load does not open the panel
    // twice.
    titleMenuOnSceneLoaded->disconnect();
    *titleMenuOnSceneLoaded = saves.sceneLoaded().connect(&SaveHelper::OpenTitleMenuOnSceneLoaded);
}

void SaveHelper::OpenTitleMenuOnSceneLoaded(const std::string& /*sceneName*/, int /*sceneIndex*/) {
    // Disconnected first, so that later scene loads do not open the title panel again.
    titleMenuOnSceneLoaded->disconnect();
    engine::Engine* running = engine::Engine::current();
    if (auto* title = running != nullptr ? running->findFirst<engine::TitleMenu>() : nullptr) {
        title->openTitlePanel();
    }
}

void SaveHelper::HaltProgram() {
    engine().application().quit();
}
