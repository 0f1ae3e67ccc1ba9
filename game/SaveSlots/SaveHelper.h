#pragma once

#include <functional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class InputDeviceManager;
class KeyValueStore;
}  // namespace engine

/// The scene's manager of the numbered save slots: saves, loads and deletes through the
/// dialogue runtime's save system and keeps, beside each slot, a summary (ending in "K" and
/// the invariant "HH:mm:ss" time of the save) and a details text in the preference store,
/// plus the slot saved last. The store is never flushed here; the save system flushes when
/// it writes a slot, one frame after SaveGame (or at the quit, when that comes first), and
/// when it deletes one, after DeleteSavedGame has removed the slot's other keys.
class SaveHelper : public engine::Component {
    PHONESTORY_COMPONENT(SaveHelper)
public:
    enum class SlotFormatInSummary { Omit = 0, CountFrom0 = 1, CountFrom1 = 2 };

    static constexpr const char* SummaryTimeMarker = "K";
    static constexpr const char* SummaryTimeFormat = "HH:mm:ss";

    std::string firstGameplayScene = "Gameplay";
    std::string emptySlotText = "-empty-";
    std::string quickSaveButton;
    std::string quickLoadButton;
    std::string quickSaveSummaryText = "{0} [QUICK SAVE]";
    SlotFormatInSummary slotFormatInSummary = SlotFormatInSummary::CountFrom1;
    bool includeTimeInSummary = true;
    bool resetGameOnReturnToTitle = true;
    std::function<void(int)> DeleteSlotHandler;
    std::function<void(int, std::string&)> RecordExtraSlotDetailsHandler;
    std::function<void()> returningToTitleMenu;

    int currentSlotNum() const { return currentSlotNum_; }
    void setCurrentSlotNum(int slot) { currentSlotNum_ = slot; }

    virtual bool IsGameSavedInSlot(int slotNum);
    virtual std::string GetSlotSummary(int slotNum);
    virtual std::string GetSlotDetails(int slotNum);
    virtual std::string GetCurrentSummary(int slotNum);
    virtual std::string GetCurrentDetails(int slotNum);
    virtual bool HasLastSavedGame();
    virtual bool HasAnySavedGame();
    virtual void SaveGame(int slotNum);
    virtual void SaveGameNow(int slotNum);
    virtual void LoadGame(int slotNum);
    virtual void LoadGameNow(int slotNum);
    virtual void LoadLastSavedGame();
    virtual void LoadCurrentSlot();
    virtual void QuickSave();
    virtual void QuickLoad();
    virtual void RestartGame();
    virtual void LoadLevel(const std::string& levelName, int loadingSceneIndex);
    virtual void HandleLevelLoaded(int level);
    virtual void DeleteSavedGame(int slotNum);
    virtual void ReturnToTitleMenu();

    static std::string GetLastSavedGameKey() { return "savedgame_lastSlotNum"; }
    static std::string GetSlotSummaryKey(int slotNum);
    static std::string GetSlotDetailsKey(int slotNum);
    std::string GetSlotNumText(int slotNum) const;
    int GetQuickSaveSlot();
    void SetQuickSaveSlotSummaryText();
    /// The scene-loaded handler of ReturnToTitleMenu: unsubscribes itself and opens the
    /// title panel of the new scene's title menu.
    static void OpenTitleMenuOnSceneLoaded(const std::string& sceneName, int sceneIndex);
    void HaltProgram();

    void onStart() override;
    void onUpdate() override;

protected:
    engine::KeyValueStore& prefs() const;

private:
    int currentSlotNum_ = 0;
    /// The input manager's shared instance, taken before the first frame.
    engine::Ref<engine::InputDeviceManager> m_inputDeviceManager;
};
