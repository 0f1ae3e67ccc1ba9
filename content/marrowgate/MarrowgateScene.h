#pragma once

#include <filesystem>
#include <memory>

#include "engine/core/Engine.h"
#include "engine/ui/Sprite.h"

namespace content {

/// The name the first story scene is registered under; the wallpaper's resource path and the
/// saved slots carry it.
inline constexpr const char* MarrowgateSceneName = "Marrowgate Scene";

/// The resource path of the scene's wallpapers, and the name of its own wallpaper there
/// ("<sheet>_<suffix>", as the gallery stores a chosen wallpaper).
inline constexpr const char* MarrowgateWallpaperPath = "Sprite Assets/Marrowgate Scene/Wallpapers";
inline constexpr const char* MarrowgateWallpaperName = "Wallpapers_0";

/// The story file the scene plays: content/story/marrowgate.json under the source tree named
/// by PHONESTORY_SOURCE_DIR, else under the tree the program was built from.
std::filesystem::path marrowgateStoryFile();

/// The generated wallpaper (a night-blue gradient), the same sprite for every call.
std::shared_ptr<const engine::ui::Sprite> marrowgateWallpaper();

/// Registers the scene's pictures with the engine's Resources; call once per engine run,
/// before the scene loads.
void registerMarrowgateResources(engine::Engine& engine);

/// The phone of the first story chapter on a canvas with a 540 × 960 reference resolution.
/// LoadSettings sets the reference height from the stored UI scale (450 to 750 units), so
/// the screens stretch with the canvas and only small parts have fixed widths:
///
/// - "Wallpaper" over the whole screen, "Status Bar" (36 units) with the "Time" and "Date"
///   labels kept by CurrentDateTime;
/// - "Home Screen": the title and "Contacts" with the buttons "Anna_Chat" and "Bob_Chat",
///   each opening its chat through its own SMSConversationHandler;
/// - "Chat Screen" (hidden at start): a header with "Back" and the chat's bubbles and
///   answers, shown by the ChatDialogueUI on "Dialogue UI";
/// - "Settings" (hidden at start; buildSettingsPanel), opened from the home screen;
/// - "Alert" banner on top of both screens; a tap routes it (AlertClickRouter) to the chat of
///   the contact it names;
/// - "AutoSave Notice" at first launch, and the boot objects: SettingsPrefs, DialogueManager
///   on marrowgateStoryFile(), SaveHelper, LoadSettings, Autosave, LoadBackground,
///   ApplicationChrome and AndroidUI, and the music (buildSceneMusic).
void buildMarrowgateScene(engine::Engine& engine);

}  // namespace content
