/*
 * Turns a loaded scene file into the running phone by creating objects and filling in the
 * references between their components. buildPhoneScene first sets up what the app builders rely on
 * (dialogue manager, canvas, navigator, save helper), then calls them from bottom to top, and ends
 * with the music and the boot components, which point at what was built before. A local PhoneParts
 * carries the pointers from one builder to the next. buildBrokenScene shares just the canvas with
 * it and lists the errors instead.
 */
#include "content/phonekit/PhoneKit.h"

#include <utility>

#include "SaveSlots/SaveHelper.h"
#include "Scripts/AndroidUI.h"
#include "Scripts/ApplicationChrome.h"
#include "Scripts/AudioScripts/MusicLibrary.h"
#include "Scripts/AudioScripts/MusicManager.h"
#include "Scripts/Autosave.h"
#include "Scripts/FPSLimiter.h"
#include "Scripts/GalleryLinkHandler.h"
#include "Scripts/LoadBackground.h"
#include "Scripts/LoadSettings.h"
#include "Scripts/MultimediaHandler.h"
#include "Scripts/SettingsPrefs.h"
#include "content/phonekit/PhoneNavigator.h"
#include "content/phonekit/PhoneParts.h"
#include "content/phonekit/PhoneTheme.h"
#include "content/phonekit/PhoneWidgets.h"
#include "content/phonekit/ScenePictures.h"
#include "content/phonekit/SceneSounds.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/dialogue/DialogueManager.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/RichLabel.h"

namespace content {

namespace ui = engine::ui;

namespace {

// Returns the canvas and passes the wallpaper's image out through `image`. The wallpaper is the
// canvas's first child, so what is added later draws over it. A screen of 1080 × 1920 is twice the
// reference size both ways, so lengths double there.
ui::Canvas& phoneCanvas(engine::Engine& engine, const std::string& wallpaperScene,
                        const std::string& folder, const std::string& wallpaper,
                        ui::Image*& image) {
    ui::Canvas& canvas = ui::makeCanvas(
        engine,
        {.name = "Phone", .referenceResolution = {540.0f, 960.0f}, .matchWidthOrHeight = 0.5f});
    image = &ui::makeImage(
        canvas, {.name = "Wallpaper",
                 .stretch = true,
                 .color = ui::Color::white(),
                 .sprite = ScenePictures::find(engine, wallpaperScene, folder, wallpaper),
                 .raycastTarget = false});
    return canvas;
}

// An empty playlist gives no "Music" object at all, and the pending tracks are dropped untaken.
void buildMusicPlayer(engine::Engine& engine, const SceneFile& scene, PendingTracks tracks) {
    if (scene.playlist.empty()) {
        return;
    }
    const auto clips = tracks.take(engine);
    auto& object = engine.createObject("Music");
    auto& source = object.addComponent<engine::AudioSource>();
    source.setOutputGroup(engine.service<engine::AudioSystem>().mixer().findGroup("Music"));
    auto& library = object.addComponent<MusicLibrary>();
    // Pairs name and clip by index, so take has to give one clip per playlist entry, in the
    // playlist's order. For the playlist {"a", "b"}, clips[1] becomes the track "b".
    for (std::size_t i = 0; i < scene.playlist.size(); ++i) {
        library.tracks.push_back({scene.playlist[i], clips[i]});
    }
    auto& music = object.addComponent<MusicManager>();
    music.musicLibrary = library;
    music.musicSource = source;
    music.playlist = scene.playlist;
}

// The notice is created active, unlike the banner and the end card, and OK just switches it off.
// AutoSaveNotif sits on the same object and gets the save helper.
void buildFirstLaunchNotice(PhoneParts& parts) {
    ui::Image& notice = ui::makeImage(
        *parts.canvas,
        {.name = "AutoSave Notice", .size = ui::Vec2{330.0f, 240.0f}, .color = PhoneTheme::raised});
    ScenePictures::roundCorners(notice, 20.0f);
    widgets::line(notice, "Text", "The game saves by itself every minute.", 23.0f, PhoneTheme::text,
                  24.0f, -32.0f, 24.0f, 110.0f, ui::LabelAlignment::Top);
    ui::Button& ok = widgets::pill(notice, {.name = "OK",
                                            .anchorMin = {0.5f, 0.0f},
                                            .anchorMax = {0.5f, 0.0f},
                                            .pivot = {0.5f, 0.0f},
                                            .anchoredPosition = {0.0f, 24.0f},
                                            .size = ui::Vec2{160.0f, 56.0f},
                                            .text = "OK",
                                            .color = PhoneTheme::accent,
                                            .fontSize = 24.0f,
                                            .textColor = PhoneTheme::text});
    ok.onClick.bind(notice.object(), [](engine::SceneObject& o) { o.setActive(false); });
    notice.object().addComponent<AutoSaveNotif>().saveHelper = *parts.saveHelper;
}

// Runs last because it takes references to finished parts: the canvas's scaler, the save helper,
// the wallpaper, the gallery screen and the multimedia container.
void buildBoot(PhoneParts& parts) {
    auto& boot = parts.engine.createObject("Boot");
    auto& settings = boot.addComponent<LoadSettings>();
    settings.ourMixer = &parts.engine.service<engine::AudioSystem>().mixer();
    settings.sc = *parts.canvas->object().getComponent<ui::CanvasScaler>();
    settings.saveHelper = *parts.saveHelper;
    boot.addComponent<LoadBackground>().background = *parts.wallpaper;
    boot.addComponent<FPSLimiter>();
    boot.addComponent<ApplicationChrome>();
    boot.addComponent<AndroidUI>();
    boot.addComponent<GalleryLinkHandler>().galleryObject = *parts.apps["gallery"];
    boot.addComponent<MultimediaHandler>().multimediaContainer = *parts.multimedia;
}

}  // namespace

void buildPhoneScene(engine::Engine& engine, const SceneFile& scene,
                     const std::filesystem::path& storyFile, engine::StoryDatabase story) {
    // The tracks are read and decoded while the phone is built.
    PendingTracks tracks = SceneSounds::startTracks(scene.playlist);
    engine.createObject("Settings Prefs").addComponent<SettingsPrefs>();
    // The manager and its story come before the apps: a localized paragraph looks for the
    // manager's instance while it is built and falls back to its default text without one.
    auto& runtime = engine.createObject("Dialogue Manager").addComponent<engine::DialogueManager>();
    runtime.storyFile = storyFile;
    runtime.setDatabase(std::move(story));

    PhoneParts parts{engine, scene};
    // The wallpaper pointer in `parts` is filled by this same call, through the reference passed
    // last.
    parts.canvas = &phoneCanvas(engine, scene.scene, scene.wallpaperFolder, scene.defaultWallpaper,
                                parts.wallpaper);
    // widgets::screen adds screens to this navigator's list, so it must exist before the first app
    // is built.
    parts.navigator = &parts.canvas->object().addComponent<PhoneNavigator>();
    auto& saveHelper = engine.createObject("Save Helper").addComponent<SaveHelper>();
    saveHelper.firstGameplayScene = scene.scene;
    parts.saveHelper = &saveHelper;
    engine.createObject("Autosave").addComponent<Autosave>().saveHelper = saveHelper;

    auto& home =
        ui::makePanel(*parts.canvas, {.name = "Home Screen",
                                      .anchoredPosition = {0.0f, -PhoneTheme::statusBarHeight / 2},
                                      .size = ui::Vec2{0.0f, -PhoneTheme::statusBarHeight},
                                      .stretch = true});
    parts.screens = &ui::makePanel(*parts.canvas, {.name = "Screens", .stretch = true}).object();
    // The call order is the stacking order: screens join the navigator's list as they are made,
    // and a later one covers an earlier one.
    buildMessages(parts);
    buildZuRoze(parts);
    buildGallery(parts);
    buildMusic(parts);
    buildSettings(parts);
    buildMultimedia(parts);
    buildHomeScreen(parts, home.object());
    // The notice lies under the banner and the end card, which must stay tappable.
    buildFirstLaunchNotice(parts);
    buildPhoneChrome(parts);
    buildMusicPlayer(engine, scene, std::move(tracks));
    buildBoot(parts);
}

void buildBrokenScene(engine::Engine& engine, const std::vector<SceneFileError>& errors,
                      const std::string& heading) {
    ui::Image* wallpaper = nullptr;
    ui::Canvas& canvas = phoneCanvas(engine, {}, {}, {}, wallpaper);
    wallpaper->color = PhoneTheme::background;
    std::string text = "<b>" + heading + "</b>\n\n";
    // The card shows at most eight messages: with 11 errors the text ends in "… and 3 more in the
    // log.", with exactly eight there is no such line.
    for (std::size_t i = 0; i < errors.size() && i < 8; ++i) {
        text += errors[i].message() + "\n";
    }
    if (errors.size() > 8) {
        text += "… and " + std::to_string(errors.size() - 8) + " more in the log.";
    }
    widgets::line(canvas, "Errors", text, 17.0f, PhoneTheme::text, 20.0f, -60.0f, 20.0f, 700.0f);
}

}  // namespace content
