/*
 * Restores a stored wallpaper at scene start: the scene's name gives the preference key, the key's
 * value gives the sheet and the sprite, and a match replaces the image's sprite. Nothing here
 * writes to the store, so a failed lookup is tried again at the next start.
 */
#include "Scripts/LoadBackground.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/store/KeyValueStore.h"
#include "engine/ui/Resources.h"

std::string LoadBackground::WallpaperKey(const std::string& sceneName) {
    return sceneName + "_BackgroundSprite";
}

void LoadBackground::onStart() {
    const std::string key = WallpaperKey(engine().activeScene().name());
    if (engine().service<engine::KeyValueStore>().hasKey(key)) {
        log().info("[LoadBackground] Restoring the wallpaper stored under '" + key + "'",
                   describe());
        loadWallpaper();
    }
}

void LoadBackground::loadWallpaper() {
    const std::string key = WallpaperKey(engine().activeScene().name());
    const std::string name = engine().service<engine::KeyValueStore>().getString(key);
    log().info("Ovo je sprite name " + name, describe());
    // Cutting at the last underscore undoes WallpaperKey even when the scene name has underscores
    // of its own: "A_B_BackgroundSprite" gives "A_B".
    const std::string sceneName = key.substr(0, key.rfind('_'));
    log().info("Ovo je imeScene " + sceneName, describe());
    if (name.empty()) {
        return;
    }
    const auto cut = name.rfind('_');
    if (cut == std::string::npos) {
        log().warning(
            "Invalid background sprite name in KeyValueStore: '" + name + "' (key: '" + key + "')",
            describe());
        return;
    }
    // Only the last underscore splits the name: "night_sky_3" is looked up in the sheet
    // "night_sky".
    const std::string path = "Sprite Assets/" + sceneName + "/" + name.substr(0, cut);
    for (const auto& sprite : engine::ui::Resources::of(engine()).loadAllSprites(path)) {
        if (sprite->name() == name) {
            background->sprite = sprite;
            return;
        }
    }
    log().warning("Sprajt sa tim imenom ne postoji", describe());
}
