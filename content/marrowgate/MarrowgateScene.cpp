/*
 * Builds the phone scene in code: a canvas with a home screen, a chat screen, a status bar, an
 * alert banner and a first-launch notice, plus the objects that run dialogue, saving, music and
 * settings. Canvas children made later lie over earlier ones, so the order of creation is part of
 * the layout. A contact button shows the chat screen, sets its title and starts its conversation
 * handler. The handlers, the alert router and the story runtime meet in one chat UI, and one save
 * helper serves autosave, notice and settings.
 */
#include "content/marrowgate/MarrowgateScene.h"

#include <cstdlib>
#include <string>
#include <vector>

#include "Chats/SMSConversationHandler.h"
#include "SaveSlots/SaveHelper.h"
#include "Scripts/AlertClickRouter.h"
#include "Scripts/AndroidUI.h"
#include "Scripts/ApplicationChrome.h"
#include "Scripts/Autosave.h"
#include "Scripts/CurrentDateTime.h"
#include "Scripts/LoadBackground.h"
#include "Scripts/LoadSettings.h"
#include "Scripts/SettingsPrefs.h"
#include "content/marrowgate/ColumnLayout.h"
#include "content/marrowgate/PhoneColours.h"
#include "content/marrowgate/PhoneScreens.h"
#include "content/marrowgate/SceneMusic.h"
#include "content/marrowgate/SettingsPanel.h"
#include "engine/audio/AudioSystem.h"
#include "engine/dialogue/ChatDialogueUI.h"
#include "engine/dialogue/DialogueManager.h"
#include "engine/ui/Resources.h"
#include "engine/ui/Texture.h"
#include "engine/ui/UiBuilder.h"

namespace content {

namespace ui = engine::ui;

namespace {

// Heights are in canvas units of the 540 × 960 reference. Several offsets below are computed from
// them, so a change here moves the chat area, the answers and the banner together.
constexpr float StatusBarHeight = 36.0f;
constexpr float HeaderHeight = 90.0f;
constexpr float AnswersHeight = 220.0f;

// The bars, the chat background and the banner have an alpha below 1, so what lies behind shows
// through a little; the bubbles and answers are opaque.
constexpr ui::Color StatusBarColour{0.02f, 0.03f, 0.06f, 0.85f};
constexpr ui::Color HeaderColour{0.10f, 0.16f, 0.27f, 0.95f};
constexpr ui::Color ChatBackColour{0.06f, 0.08f, 0.12f, 0.92f};
constexpr ui::Color NpcBubbleColour{0.22f, 0.25f, 0.32f, 1.0f};
constexpr ui::Color PcBubbleColour{0.20f, 0.45f, 0.78f, 1.0f};
constexpr ui::Color AnswerColour{0.85f, 0.87f, 0.92f, 1.0f};
constexpr ui::Color BannerColour{0.93f, 0.93f, 0.96f, 0.97f};

// The key names the handler object and the button and is shown as the chat title; the conversation
// is what the handler is told to start.
struct Contact {
    const char* key;
    const char* conversation;
};
// The list must not be empty: the back button and the alert router use the first handler. Its
// order is also the order of the buttons on the home screen.
constexpr Contact Contacts[] = {{"Anna", "Anna"}, {"Bob", "Bob"}};

ui::RichLabel& statusLabel(ui::Image& bar, const char* name, ui::LabelAlignment alignment,
                           float anchorX, float fontSize) {
    // One value serves as both anchors and the pivot, so 0 ties the label to the left edge and 1
    // to the right, each 14 units inwards. The vertical anchors span the bar, so a height of 0
    // means the bar's full height.
    return ui::makeRichLabel(bar, {.name = name,
                                   .anchorMin = {anchorX, 0.0f},
                                   .anchorMax = {anchorX, 1.0f},
                                   .pivot = {anchorX, 0.5f},
                                   .anchoredPosition = {anchorX < 0.5f ? 14.0f : -14.0f, 0.0f},
                                   .size = ui::Vec2{200.0f, 0.0f},
                                   .fontSize = fontSize,
                                   .alignment = alignment,
                                   .color = PhoneColours::lightText,
                                   .raycastTarget = false});
}

/// A bubble template of the chat: hidden, on the left (others) or the right (the player).
engine::SceneObject& bubbleTemplate(engine::SceneObject& parent, const char* name, bool player) {
    // The anchors and pivot sit at the top because ColumnLayout sets only y. The x offset of 16
    // units from the left or right edge therefore survives in the column, and the two speakers
    // keep their sides.
    ui::Image& bubble = ui::makeImage(parent, {.name = name,
                                               .anchorMin = {player ? 1.0f : 0.0f, 1.0f},
                                               .anchorMax = {player ? 1.0f : 0.0f, 1.0f},
                                               .pivot = {player ? 1.0f : 0.0f, 1.0f},
                                               .anchoredPosition = {player ? -16.0f : 16.0f, 0.0f},
                                               .size = ui::Vec2{330.0f, 84.0f},
                                               .active = false,
                                               .color = player ? PcBubbleColour : NpcBubbleColour,
                                               .raycastTarget = false});
    // A negative size on a stretched child is taken off its parent's, so a bubble of 330 × 84
    // leaves 306 × 68 for the text, with margins of 12 and 8.
    ui::makeLabel(bubble, {.name = "Text",
                           .size = ui::Vec2{-24.0f, -16.0f},
                           .stretch = true,
                           .fontSize = 22.0f,
                           .alignment = ui::LabelAlignment::Left,
                           .color = PhoneColours::lightText,
                           .raycastTarget = false});
    return bubble.object();
}

}  // namespace

// The root set at build time is the default, and the environment variable replaces it. A variable
// that is set but empty still counts and makes the path relative to the current directory. Whether
// the file exists is not checked here.
std::filesystem::path marrowgateStoryFile() {
    std::filesystem::path root = PHONESTORY_SOURCE_ROOT;
    if (const char* source = std::getenv("PHONESTORY_SOURCE_DIR")) {
        root = source;
    }
    return root / "content" / "story" / "marrowgate.json";
}

std::shared_ptr<const ui::Sprite> marrowgateWallpaper() {
    // Made once: the gallery and the scene compare wallpapers by sprite.
    static const std::shared_ptr<const ui::Sprite> wallpaper = [] {
        // 54 × 96 is a tenth of the reference canvas in each direction, so the small picture has
        // the same proportions when stretched over it.
        constexpr int Width = 54;
        constexpr int Height = 96;
        std::vector<std::uint8_t> rgba;
        rgba.reserve(Width * Height * 4);
        for (int y = 0; y < Height; ++y) {
            // Dividing by Height - 1 lets t reach exactly 1 in the last row. The colour runs from
            // (20, 30, 120) in row 0 to (60, 60, 70) in row 95, inside the range of a byte
            // throughout.
            const float t = static_cast<float>(y) / (Height - 1);
            for (int x = 0; x < Width; ++x) {
                rgba.push_back(static_cast<std::uint8_t>(20 + 40 * t));
                rgba.push_back(static_cast<std::uint8_t>(30 + 30 * t));
                rgba.push_back(static_cast<std::uint8_t>(70 + 50 * (1.0f - t)));
                rgba.push_back(255);
            }
        }
        auto sprite = ui::Sprite::fromTexture(
            ui::Texture::create("Marrowgate Wallpaper", Width, Height, std::move(rgba)));
        // The name is set while the sprite can still be changed; from the return on it is shared
        // as const.
        sprite->setName(MarrowgateWallpaperName);
        return std::shared_ptr<const ui::Sprite>(std::move(sprite));
    }();
    return wallpaper;
}

void registerMarrowgateResources(engine::Engine& engine) {
    // The path leads to the same sprite object the scene shows, which a comparison by sprite
    // depends on.
    ui::Resources::of(engine).addSprite(MarrowgateWallpaperPath, marrowgateWallpaper());
}

// Components are linked by reference as they are made, so a block must come after those whose
// objects it uses. Moving a canvas block also changes what covers what.
void buildMarrowgateScene(engine::Engine& engine) {
    engine.createObject("Settings Prefs").addComponent<SettingsPrefs>();
    auto& runtime = engine.createObject("Dialogue Manager").addComponent<engine::DialogueManager>();
    runtime.storyFile = marrowgateStoryFile();

    // On a 1080 × 1920 screen both ratios to the reference are 2, so one canvas unit is two pixels
    // whatever the weighting. The weight of 0.5 matters on screens of other proportions, where it
    // lies midway between width and height.
    ui::Canvas& canvas = ui::makeCanvas(
        engine,
        {.name = "Phone", .referenceResolution = {540.0f, 960.0f}, .matchWidthOrHeight = 0.5f});
    auto& screens = canvas.object().addComponent<PhoneScreens>();

    // Made first, so the other parts of the canvas lie over it. It takes no pointer hits, so it
    // cannot swallow a tap. LoadBackground gets this same image at the end.
    ui::Image& wallpaper = ui::makeImage(canvas, {.name = "Wallpaper",
                                                  .stretch = true,
                                                  .sprite = marrowgateWallpaper(),
                                                  .raycastTarget = false});

    // Home screen: the contacts, under the status bar.
    auto& home = ui::makePanel(canvas, {.name = "Home Screen",
                                        .anchoredPosition = {0.0f, -StatusBarHeight / 2},
                                        .size = ui::Vec2{0.0f, -StatusBarHeight},
                                        .stretch = true});
    // Takes up the strip from 30 to 100 units below the top of the home screen, which leaves a gap
    // of 30 above the contacts.
    ui::makeLabel(home, {.name = "Title",
                         .anchorMin = {0.0f, 1.0f},
                         .anchorMax = {1.0f, 1.0f},
                         .pivot = {0.5f, 1.0f},
                         .anchoredPosition = {0.0f, -30.0f},
                         .size = ui::Vec2{0.0f, 70.0f},
                         .text = "Marrowgate",
                         .fontSize = 48.0f,
                         .color = PhoneColours::lightText,
                         .raycastTarget = false});
    // With the pivot at the top, moving down 130 and shrinking by 130 keeps the lower edge on the
    // bottom of the home screen. The width loses 20 units on each side.
    auto& contacts = ui::makePanel(home, {.name = "Contacts",
                                          .anchorMin = {0.0f, 0.0f},
                                          .anchorMax = {1.0f, 1.0f},
                                          .pivot = {0.5f, 1.0f},
                                          .anchoredPosition = {0.0f, -130.0f},
                                          .size = ui::Vec2{-40.0f, -130.0f},
                                          .stretch = true});
    contacts.object().addComponent<ColumnLayout>().spacing = 14.0f;

    // Chat screen: the header with the way back, the bubbles and the answers. The chat UI sits
    // on an object that stays active, so alerts and the chat records work from the home screen.
    auto& dialogueObject = ui::makePanel(canvas, {.name = "Dialogue UI", .stretch = true}).object();
    auto& chat = dialogueObject.addComponent<engine::ChatDialogueUI>();
    // Losing 36 units of height and moving down by half of that leaves the status bar's strip free
    // at the top while the bottom stays put. On a canvas 960 high the screen is 924 high. It
    // starts hidden, so the home screen is what shows first.
    auto& chatScreen =
        ui::makeImage(dialogueObject, {.name = "Chat Screen",
                                       .anchoredPosition = {0.0f, -StatusBarHeight / 2},
                                       .size = ui::Vec2{0.0f, -StatusBarHeight},
                                       .stretch = true,
                                       .active = false,
                                       .color = ChatBackColour});
    ui::Image& header = ui::makeImage(chatScreen, {.name = "Header",
                                                   .anchorMin = {0.0f, 1.0f},
                                                   .anchorMax = {1.0f, 1.0f},
                                                   .pivot = {0.5f, 1.0f},
                                                   .size = ui::Vec2{0.0f, HeaderHeight},
                                                   .color = HeaderColour});
    ui::Button& back = ui::makeButton(header, {.name = "Back",
                                               .anchorMin = {0.0f, 0.5f},
                                               .anchorMax = {0.0f, 0.5f},
                                               .pivot = {0.0f, 0.5f},
                                               .anchoredPosition = {14.0f, 0.0f},
                                               .size = ui::Vec2{110.0f, 56.0f},
                                               .text = "Back",
                                               .color = PhoneColours::button,
                                               .textColor = PhoneColours::lightText});
    // The title spans the whole header and is made after the back button, so it lies over it.
    // Turning off its pointer hits lets taps reach the button.
    ui::Label& chatTitle = ui::makeLabel(header, {.name = "Chat Title",
                                                  .stretch = true,
                                                  .text = "Chat",
                                                  .fontSize = 32.0f,
                                                  .color = PhoneColours::lightText,
                                                  .raycastTarget = false});
    // Fills the space between header and answers: 90 + 220 = 310 units shorter than the chat
    // screen and moved up by (220 - 90) / 2 = 65. On a chat screen 924 high that leaves 614 for
    // the bubbles.
    auto& content =
        ui::makePanel(chatScreen, {.name = "Content",
                                   .anchoredPosition = {0.0f, (AnswersHeight - HeaderHeight) / 2},
                                   .size = ui::Vec2{0.0f, -(HeaderHeight + AnswersHeight)},
                                   .stretch = true});
    content.object().addComponent<ColumnLayout>();
    chat.messageContent = content.object();
    // Both templates hang on the chat screen and not under Content, so they are no part of the
    // column of messages.
    chat.npcMessageTemplate = bubbleTemplate(chatScreen.object(), "NPC Message", false);
    chat.pcMessageTemplate = bubbleTemplate(chatScreen.object(), "PC Message", true);
    auto& answers = ui::makePanel(chatScreen, {.name = "Responses",
                                               .anchorMin = {0.0f, 0.0f},
                                               .anchorMax = {1.0f, 0.0f},
                                               .pivot = {0.5f, 0.0f},
                                               .size = ui::Vec2{-32.0f, AnswersHeight},
                                               .active = false});
    // At the default spacing of 10, three answers 60 high fill the panel exactly: 3 × 70 + 10 =
    // 220. A fourth makes the column 70 units too tall, so it shifts up and its first answer
    // starts 60 units above the panel's top edge.
    answers.object().addComponent<ColumnLayout>();
    chat.responseMenu = answers.object();
    // Spans the width of its parent and is anchored at the top, as ColumnLayout expects. The
    // question mark is only a placeholder on the hidden template.
    chat.responseButtonTemplate = ui::makeButton(chatScreen, {.name = "Response",
                                                              .anchorMin = {0.0f, 1.0f},
                                                              .anchorMax = {1.0f, 1.0f},
                                                              .pivot = {0.5f, 1.0f},
                                                              .size = ui::Vec2{0.0f, 60.0f},
                                                              .active = false,
                                                              .text = "?",
                                                              .color = AnswerColour,
                                                              .fontSize = 24.0f});
    // Handed over once the chat UI has its content, templates and response menu; the alert parts
    // follow further down.
    runtime.setDialogueUI(chat);

    screens.homeScreen = home.object();
    screens.chatScreen = chatScreen.object();

    // One handler per conversation, each behind its contact button.
    std::vector<SMSConversationHandler*> handlers;
    for (const Contact& c : Contacts) {
        // Each handler lives on an object of its own outside the canvas, so hiding a screen does
        // not deactivate it.
        auto& handler = engine.createObject(std::string(c.key) + " Chat Handler")
                            .addComponent<SMSConversationHandler>();
        handler.dialogueUI = chat;
        handler.conversation = c.conversation;
        // The list holds plain pointers and ends with this function; the components belong to
        // their scene objects.
        handlers.push_back(&handler);

        // The button name is the key with _Chat added, the same pattern the routing benchmark uses
        // for its contacts, and its parent is the root given to the alert router. Keep the pattern
        // when adding contacts.
        ui::Button& button = ui::makeButton(contacts, {.name = std::string(c.key) + "_Chat",
                                                       .anchorMin = {0.0f, 1.0f},
                                                       .anchorMax = {1.0f, 1.0f},
                                                       .pivot = {0.5f, 1.0f},
                                                       .size = ui::Vec2{0.0f, 90.0f},
                                                       .text = c.key,
                                                       .color = PhoneColours::button,
                                                       .fontSize = 32.0f,
                                                       .textColor = PhoneColours::lightText});
        button.onClick.bind(screens, &PhoneScreens::showChat);
        // The lambda owns a copy of the title, since it runs long after the loop has ended, and
        // receives the label as the bound target.
        button.onClick.bind(
            chatTitle, [title = std::string(c.key)](ui::Label& label) { label.setText(title); });
        button.onClick.bind(handler, &SMSConversationHandler::StartSMSConversation);
    }
    // Leaving records and stops whichever chat is open, so any handler serves.
    back.onClick.bind(*handlers.front(), &SMSConversationHandler::StopSMSConversation);
    // One tap on the back button both stops the conversation and changes the screen.
    back.onClick.bind(screens, &PhoneScreens::showHome);

    // Built after the two screens and before the status bar, so anything it puts straight on the
    // canvas lies over the former and under the latter.
    buildSettingsPanel(engine, canvas, home.object());

    // The status bar stays above both screens.
    ui::Image& statusBar = ui::makeImage(canvas, {.name = "Status Bar",
                                                  .anchorMin = {0.0f, 1.0f},
                                                  .anchorMax = {1.0f, 1.0f},
                                                  .pivot = {0.5f, 1.0f},
                                                  .size = ui::Vec2{0.0f, StatusBarHeight},
                                                  .color = StatusBarColour,
                                                  .raycastTarget = false});
    // The clock component gets its two labels here: the time at the left in size 20, the date at
    // the right in size 13.
    auto& clock = statusBar.object().addComponent<CurrentDateTime>();
    clock.timeLocal = statusLabel(statusBar, "Time", ui::LabelAlignment::Left, 0.0f, 20.0f);
    clock.dateLocal = statusLabel(statusBar, "Date", ui::LabelAlignment::Right, 1.0f, 13.0f);

    // The alert banner, over everything but the first-launch notice; below the chat header so
    // that it never hides the way back.
    ui::Image& banner =
        ui::makeImage(canvas, {.name = "Alert",
                               .anchorMin = {0.0f, 1.0f},
                               .anchorMax = {1.0f, 1.0f},
                               .pivot = {0.5f, 1.0f},
                               .anchoredPosition = {0.0f, -(StatusBarHeight + HeaderHeight + 8.0f)},
                               .size = ui::Vec2{-24.0f, 80.0f},
                               .active = false,
                               .color = BannerColour});
    // The text takes no pointer hits, so a tap on it falls to the banner image underneath, on the
    // object that carries the click router.
    ui::RichLabel& alertText = ui::makeRichLabel(banner, {.name = "Alert Text",
                                                          .size = ui::Vec2{-32.0f, -16.0f},
                                                          .stretch = true,
                                                          .fontSize = 24.0f,
                                                          .alignment = ui::LabelAlignment::Left,
                                                          .raycastTarget = false});
    chat.alertPanel = banner.object();
    chat.alertText.richLabel = alertText;
    auto& router = banner.object().addComponent<AlertClickRouter>();
    // The router is given the label the chat UI also holds, so both work on one text and the
    // router needs no copy of the alert.
    router.alertText = alertText;
    // Contact buttons have to sit under this panel to be among those the router is given.
    router.contactRoots.push_back(contacts.object());
    // The same stop as on the back button, so a chat that is still open is recorded before an
    // alert leads to another.
    router.beforeOpenChat.bind(*handlers.front(), &SMSConversationHandler::StopSMSConversation);

    // Saving, and the first-launch notice (AutoSaveNotif hides it once a game is saved).
    auto& saveHelper = engine.createObject("Save Helper").addComponent<SaveHelper>();
    // Must be the name this scene is registered under, so it uses the same constant as the
    // registration.
    saveHelper.firstGameplayScene = MarrowgateSceneName;
    auto& autosave = engine.createObject("Autosave").addComponent<Autosave>();
    autosave.saveHelper = saveHelper;

    // Placed in the middle and made after the banner, so it covers the other parts. It starts
    // visible and takes pointer hits, so taps on it do not reach what lies beneath.
    ui::Image& notice = ui::makeImage(
        canvas,
        {.name = "AutoSave Notice", .size = ui::Vec2{380.0f, 260.0f}, .color = BannerColour});
    ui::makeLabel(notice, {.name = "Text",
                           .anchorMin = {0.0f, 1.0f},
                           .anchorMax = {1.0f, 1.0f},
                           .pivot = {0.5f, 1.0f},
                           .anchoredPosition = {0.0f, -20.0f},
                           .size = ui::Vec2{-40.0f, 150.0f},
                           .text = "The game saves by itself every minute.",
                           .fontSize = 26.0f,
                           .raycastTarget = false});
    ui::Button& noticeOk = ui::makeButton(notice, {.name = "OK",
                                                   .anchorMin = {0.5f, 0.0f},
                                                   .anchorMax = {0.5f, 0.0f},
                                                   .pivot = {0.5f, 0.0f},
                                                   .anchoredPosition = {0.0f, 20.0f},
                                                   .size = ui::Vec2{160.0f, 60.0f},
                                                   .text = "OK",
                                                   .color = PhoneColours::button,
                                                   .textColor = PhoneColours::lightText});
    // OK just hides the notice for now and saves nothing; the lambda gets the notice object as its
    // bound target.
    noticeOk.onClick.bind(notice.object(), [](engine::SceneObject& o) { o.setActive(false); });
    notice.object().addComponent<AutoSaveNotif>().saveHelper = saveHelper;

    buildSceneMusic(engine);

    // Boot: settings, wallpaper, the first load and the Android chrome.
    auto& boot = engine.createObject("Boot");
    auto& settings = boot.addComponent<LoadSettings>();
    // Settings get the address of the mixer inside the engine's audio service, not a mixer of
    // their own, so volume changes act on the sound that is playing.
    settings.ourMixer = &engine.service<engine::AudioSystem>().mixer();
    // The result is dereferenced unchecked, so the canvas must carry a CanvasScaler.
    settings.sc = *canvas.object().getComponent<ui::CanvasScaler>();
    settings.saveHelper = saveHelper;
    // Takes the wallpaper image made at the start, so a loaded background replaces the picture in
    // place and stays behind everything else.
    boot.addComponent<LoadBackground>().background = wallpaper;
    boot.addComponent<ApplicationChrome>();
    boot.addComponent<AndroidUI>();
}

}  // namespace content
