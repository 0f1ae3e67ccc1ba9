#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "content/phonekit/SceneFile.h"
#include "engine/core/Engine.h"
#include "engine/dialogue/StoryDatabase.h"

namespace content {

/// Builds the phone of one story scene from its scene file, as a scene builder: on a canvas
/// with a 540 × 960 reference resolution, bottom to top,
///
/// - "Wallpaper" (the scene's default; LoadBackground puts back the one chosen in the
///   gallery) and "Home Screen" with the scene's title and the app icons;
/// - the app screens, each hidden until opened: "Messages" (a row "<key>_Chat" per contact),
///   "Chat Screen" (bubbles of the ChatDialogueUI on "Dialogue UI", the answers below, the
///   typing indicator), "ZuRoze" with the home feed, "Web Pages" (one page per fan-site page,
///   named after it), "Gallery" with the "Viewer", "Music", "Settings" with "Save Game",
///   "Load Game" and "Reset", and "Multimedia" (one panel per link name);
/// - "Status Bar" with "Time" and "Date", the "Alert" banner, the "End Card", the
///   "AutoSave Notice" at first launch;
/// - the boot objects: SettingsPrefs, the DialogueManager on `storyFile` (given `story`, the
///   file as already loaded, so it is not read twice), SaveHelper,
///   Autosave, LoadSettings, LoadBackground, FPSLimiter, ApplicationChrome, AndroidUI, the link
///   handlers and the music.
///
/// Every control is bound to its component's entry point as a scene-bound listener.
void buildPhoneScene(engine::Engine& engine, const SceneFile& scene,
                     const std::filesystem::path& storyFile, engine::StoryDatabase story);

/// The phone of a scene whose file, or whose story file, has errors: the wallpaper, the status
/// bar and a card under `heading` listing the errors. Nothing is loaded or saved, so the
/// player's games stay as they were.
void buildBrokenScene(engine::Engine& engine, const std::vector<SceneFileError>& errors,
                      const std::string& heading = "This scene's file has errors");

}  // namespace content
