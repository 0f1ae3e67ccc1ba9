#pragma once

#include <map>
#include <string>
#include <vector>

#include "content/phonekit/SceneFile.h"
#include "engine/core/Engine.h"

class SMSConversationHandler;
class SaveHelper;

namespace engine {
class ChatDialogueUI;
namespace ui {
class Canvas;
class Image;
class RichLabel;
class Toggle;
}  // namespace ui
}  // namespace engine

namespace content {

class PhoneNavigator;

/// What the builders of one phone hand each other while they build it: the scene file and
/// the objects that one app's controls reach in another's (a link opens the gallery, a reset
/// sets the wallpaper). Valid only while the scene is being built.
struct PhoneParts {
    engine::Engine& engine;
    const SceneFile& scene;

    engine::ui::Canvas* canvas = nullptr;
    PhoneNavigator* navigator = nullptr;
    engine::ui::Image* wallpaper = nullptr;
    /// The parent of every app screen, in the navigator's order.
    engine::SceneObject* screens = nullptr;
    /// The app screens by app name ("messages", "zuroze", "gallery", "music", "settings").
    std::map<std::string, engine::SceneObject*> apps{};

    engine::ChatDialogueUI* chat = nullptr;
    engine::SceneObject* chatScreen = nullptr;
    engine::SceneObject* contactList = nullptr;
    /// One per contact, in the scene file's order.
    std::vector<SMSConversationHandler*> handlers{};
    engine::SceneObject* alertPanel = nullptr;
    engine::ui::RichLabel* alertText = nullptr;

    /// The fan-site pages' container ("Web Pages"); its children are named like the pages.
    engine::SceneObject* webPages = nullptr;
    /// The multimedia panels' container; its children are named like their links.
    engine::SceneObject* multimedia = nullptr;
    /// The full-screen picture viewer's panel.
    engine::SceneObject* viewer = nullptr;

    SaveHelper* saveHelper = nullptr;
};

// The builders, in the order the kit calls them (later ones draw on top).
void buildMessages(PhoneParts& parts);
void buildZuRoze(PhoneParts& parts);
void buildGallery(PhoneParts& parts);
void buildMusic(PhoneParts& parts);
void buildSettings(PhoneParts& parts);
void buildMultimedia(PhoneParts& parts);
/// The home screen's app icons; after the apps, whose screens they open.
void buildHomeScreen(PhoneParts& parts, engine::SceneObject& home);
/// The status bar, the alert banner with its routing, the scene's end card, the Escape key.
void buildPhoneChrome(PhoneParts& parts);

}  // namespace content
