/*
 * Builds what surrounds the apps on the phone: the status bar, the alert banner with its tap
 * routing, the message sound, the end card, the picture links of the chat bubbles and the Escape
 * key. The helpers reach the app screens through the pointers in PhoneParts, so the app builders
 * have to run first. The banner's panel goes back into PhoneParts, where the message sound picks
 * it up. What must last is kept as component references and event bindings, since PhoneParts is
 * valid only during the build.
 */
#include <string>

#include "Chats/SMSConversationHandler.h"
#include "Scripts/AlertClickRouter.h"
#include "Scripts/AudioScripts/MessageSounds.h"
#include "Scripts/CurrentDateTime.h"
#include "Scripts/SmartKeyboardButton.h"
#include "Scripts/TMPImageLinkOpener.h"
#include "content/phonekit/AlertLook.h"
#include "content/phonekit/ChatActivity.h"
#include "content/phonekit/ContactRow.h"
#include "content/phonekit/PhoneNavigator.h"
#include "content/phonekit/PhoneParts.h"
#include "content/phonekit/PhoneTheme.h"
#include "content/phonekit/PhoneWidgets.h"
#include "content/phonekit/SceneEndWatcher.h"
#include "content/phonekit/ScenePictures.h"
#include "content/phonekit/SceneSounds.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/dialogue/ChatDialogueUI.h"
#include "engine/ui/Image.h"
#include "engine/ui/Mask.h"
#include "engine/ui/RichLabel.h"

namespace content {

namespace ui = engine::ui;

namespace {

void buildStatusBar(PhoneParts& parts) {
    ui::Image& bar =
        ui::makeImage(*parts.canvas, {.name = "Status Bar",
                                      .anchorMin = {0.0f, 1.0f},
                                      .anchorMax = {1.0f, 1.0f},
                                      .pivot = {0.5f, 1.0f},
                                      .size = ui::Vec2{0.0f, PhoneTheme::statusBarHeight},
                                      .color = PhoneTheme::bar,
                                      .raycastTarget = false});
    // The anchor picks the side as well as the position: 0 gives a left-aligned label starting 16
    // units in from the bar's left edge, 1 a right-aligned label ending 16 units before the right
    // edge. The height of 0 adds nothing to the stretch between the anchors, so the label is as
    // tall as the bar.
    auto label = [&](const char* name, float anchorX, float fontSize) -> ui::RichLabel& {
        return ui::makeRichLabel(bar, {.name = name,
                                       .anchorMin = {anchorX, 0.0f},
                                       .anchorMax = {anchorX, 1.0f},
                                       .pivot = {anchorX, 0.5f},
                                       .anchoredPosition = {anchorX < 0.5f ? 16.0f : -16.0f, 0.0f},
                                       .size = ui::Vec2{220.0f, 0.0f},
                                       .fontSize = fontSize,
                                       .alignment = anchorX < 0.5f ? ui::LabelAlignment::Left
                                                                   : ui::LabelAlignment::Right,
                                       .color = PhoneTheme::text,
                                       .raycastTarget = false});
    };
    auto& clock = bar.object().addComponent<CurrentDateTime>();
    clock.timeLocal = label("Time", 0.0f, 19.0f);
    ui::RichLabel& date = label("Date", 1.0f, 12.0f);
    date.lineSpacing = -4.0f;
    clock.dateLocal = date;
}

// Turns one alert rule of the scene file into a router rule. The target is looked up while
// building, so the pages, panels and contact rows it may name must exist by now; a rule whose
// target isn't found is left out without a message.
void addRule(PhoneParts& parts, AlertClickRouter& router, const SceneFile::AlertRule& rule) {
    using Target = SceneFile::AlertRule::Target;
    engine::SceneObject* target = nullptr;
    switch (rule.target) {
        case Target::App:
            // Indexing the map adds a null entry for an app name it doesn't hold, which the null
            // check below then treats as a target not found.
            target = parts.apps[rule.name];
            break;
        case Target::Page:
            target = parts.webPages->findChild(rule.name);
            break;
        case Target::Multimedia:
            target = parts.multimedia->findChild(rule.name);
            break;
        case Target::Chat:
            // Contact rows are named after the contact's key, so a rule for "friend" looks for the
            // row "friend_Chat".
            target = parts.contactList->findChild(rule.name + "_Chat");
            break;
    }
    if (target == nullptr) {
        return;
    }
    AlertClickRouter::Rule out;
    out.keyword = rule.keyword;
    // A chat opens through a click on its contact row, so the alert runs whatever the row's button
    // is bound to. Showing a screen through the navigator would skip that. The other targets are
    // opened directly.
    if (rule.target == Target::Chat) {
        auto* button = target->getComponent<ui::Button>();
        out.onClick.bind(*button, [](ui::Button& b) { b.onClick.invoke(); });
    } else {
        parts.navigator->bindOpen(out.onClick, *target);
    }
    router.customRules.push_back(std::move(out));
}

// Builds the banner hidden. The look, the chat, the contact rows and the router all get the same
// label, so they work from one alert text. The panel and the label are also stored in PhoneParts
// for the builders that follow.
void buildBanner(PhoneParts& parts) {
    ui::Image& banner = ui::makeImage(*parts.canvas, {.name = "Alert",
                                                      .anchorMin = {0.0f, 1.0f},
                                                      .anchorMax = {1.0f, 1.0f},
                                                      .pivot = {0.5f, 1.0f},
                                                      .anchoredPosition = {0.0f, -8.0f},
                                                      .size = ui::Vec2{-24.0f, 104.0f},
                                                      .active = false,
                                                      .color = PhoneTheme::banner});
    ScenePictures::roundCorners(banner, 20.0f);
    ui::Image& icon = ui::makeImage(banner, {.name = "App Icon",
                                             .anchorMin = {0.0f, 1.0f},
                                             .anchorMax = {0.0f, 1.0f},
                                             .pivot = {0.0f, 1.0f},
                                             .anchoredPosition = {14.0f, -12.0f},
                                             .size = ui::Vec2{30.0f, 30.0f},
                                             .raycastTarget = false});
    ui::RichLabel& app = widgets::text(banner, "App Name", "", 16.0f, PhoneTheme::mutedText,
                                       {54.0f, -16.0f}, {300.0f, 24.0f});
    // Replaces the muted grey passed above with a darker one, which stands out more on the
    // near-white banner.
    app.color = {0.35f, 0.38f, 0.44f, 1.0f};
    // Leaves room for the icon row: the label is 104 - 48 = 56 units high and its centre lies 18
    // below the banner's, so it starts 42 units from the top, just where the icon ends (12 + 30),
    // and stops 6 above the bottom.
    ui::RichLabel& text = ui::makeRichLabel(banner, {.name = "Alert Text",
                                                     .anchorMin = {0.0f, 0.0f},
                                                     .anchorMax = {1.0f, 1.0f},
                                                     .pivot = {0.5f, 0.5f},
                                                     .anchoredPosition = {0.0f, -18.0f},
                                                     .size = ui::Vec2{-28.0f, -48.0f},
                                                     .fontSize = 21.0f,
                                                     .alignment = ui::LabelAlignment::TopLeft,
                                                     .color = PhoneTheme::bannerText,
                                                     .raycastTarget = false});
    // Labels draw every line they lay out; a long alert would run down over the screen.
    text.object().addComponent<ui::Mask>();
    auto& look = banner.object().addComponent<AlertLook>();
    look.alertText = text;
    look.appIcon = icon;
    look.appName = app;
    look.messagesIcon = ScenePictures::icon(parts.engine, "messages");
    look.zurozeIcon = ScenePictures::icon(parts.engine, "zuroze");
    look.galleryIcon = ScenePictures::icon(parts.engine, "gallery");
    parts.alertPanel = &banner.object();
    parts.alertText = &text;
    parts.chat->alertPanel = banner.object();
    parts.chat->alertText.richLabel = text;

    // An alert that names a contact counts as unread in the contact's row.
    for (ContactRow* row : parts.contactList->getComponentsInChildren<ContactRow>(true)) {
        row->alertText = text;
    }
    auto& router = banner.object().addComponent<AlertClickRouter>();
    router.alertText = text;
    router.contactRoots.push_back(*parts.contactList);
    router.webPagesRoot = *parts.webPages;
    router.galleryObject = *parts.apps["gallery"];
    // An alert's target must come to the top: what lies above it closes first.
    engine::SceneObject& zuroze = *parts.apps["zuroze"];
    // Going through the navigator hides whatever screen is listed above ZuRoze, so none of them is
    // left covering it.
    parts.navigator->bindOpen(router.beforeOpenWebPage, zuroze);
    // Bound to the first contact's handler alone; a scene without contacts has no handler, and the
    // event stays unbound.
    if (!parts.handlers.empty()) {
        router.beforeOpenChat.bind(*parts.handlers.front(),
                                   &SMSConversationHandler::StopSMSConversation);
    }
    for (const SceneFile::AlertRule& rule : parts.scene.alerts) {
        addRule(parts, router, rule);
    }
}

// Puts the chime's audio source and MessageSounds on an object that is left inactive and handed to
// ChatActivity together with the banner's panel. It must run after buildBanner, which sets
// alertPanel, and ChatActivity must already sit on the chat's object.
void buildMessageSound(PhoneParts& parts) {
    auto& sound = parts.engine.createObject("Message Sound");
    auto& source = sound.addComponent<engine::AudioSource>();
    source.setOutputGroup(parts.engine.service<engine::AudioSystem>().mixer().findGroup("SFX"));
    auto& chime = sound.addComponent<MessageSounds>();
    chime.musicSource = source;
    chime.clip = SceneSounds::messageChime();
    sound.setActive(false);
    auto* activity = parts.chat->object().getComponent<ChatActivity>();
    activity->messageSound = sound;
    activity->alertPanel = *parts.alertPanel;
}

// Does nothing for a scene without an end. Otherwise the hidden card is paired with a
// SceneEndWatcher on an object of its own, which gets the variable, the condition and the card to
// work with.
void buildEndCard(PhoneParts& parts) {
    if (!parts.scene.end) {
        return;
    }
    const SceneFile::End& end = *parts.scene.end;
    ui::Image& card = ui::makeImage(
        *parts.canvas,
        {.name = "End Card", .stretch = true, .active = false, .color = {0.0f, 0.0f, 0.0f, 0.9f}});
    const std::string line = end.isLast() ? "<b>The End</b>\n\nThank you for playing."
                                          : "<b>Chapter complete</b>\n\nNext: " + end.next;
    widgets::line(card, "Message", line, 30.0f, PhoneTheme::text, 30.0f, -240.0f, 30.0f, 200.0f,
                  ui::LabelAlignment::Top);
    ui::Button& next = widgets::pill(card, {.name = "Continue",
                                            .size = ui::Vec2{260.0f, 64.0f},
                                            .text = end.isLast() ? "Close" : "Continue",
                                            .color = PhoneTheme::accent,
                                            .fontSize = 24.0f,
                                            .textColor = PhoneTheme::text});
    auto& watcher = parts.engine.createObject("Scene End").addComponent<SceneEndWatcher>();
    watcher.variable = end.variable;
    watcher.condition = end.condition;
    // Goes with the button's text: a last scene passes no next scene and says "Close", any other
    // passes the name shown after "Next:" and says "Continue".
    watcher.nextScene = end.isLast() ? std::string{} : end.next;
    watcher.endCard = card.object();
    next.onClick.bind(watcher, &SceneEndWatcher::continueStory);
}

/// The bubbles' inline pictures come from the gallery's pictures and open in the viewer.
void wireInlinePictures(PhoneParts& parts) {
    const engine::SpriteSheetResolver sheets =
        ScenePictures::inlineSheets(parts.engine, parts.scene);
    for (engine::SceneObject* bubble :
         {parts.chat->npcMessageTemplate.get(), parts.chat->pcMessageTemplate.get()}) {
        // The wiring is done on the two bubble templates. A template that is not set, or has no
        // "Text" child, is passed over and the other is still wired.
        engine::SceneObject* text = bubble != nullptr ? bubble->findChild("Text") : nullptr;
        if (text == nullptr) {
            continue;
        }
        text->getComponent<ui::RichLabel>()->sheetResolver = sheets;
        auto* opener = text->getComponent<TMPImageLinkOpener>();
        opener->backdropPanel = *parts.viewer;
        opener->viewerImage = *parts.viewer->findChild("Image")->getComponent<ui::Image>();
    }
}

// The key is a button that can't be seen: no size, no colour, no transition. It is there for its
// click event, which runs the navigator's back.
void buildBackKey(PhoneParts& parts) {
    // Escape (the phone's back key) closes one screen at a time.
    ui::Button& key = ui::makeButton(*parts.canvas, {.name = "Back Key",
                                                     .size = ui::Vec2{0.0f, 0.0f},
                                                     .color = PhoneTheme::transparent,
                                                     .transition = ui::Transition::None});
    // Keeps pointer input from landing on the key's image, so taps go to what lies beneath.
    key.object().getComponent<ui::Image>()->raycastTarget = false;
    key.onClick.bind(*parts.navigator, &PhoneNavigator::back);
    key.object().addComponent<SmartKeyboardButton>();
}

}  // namespace

// The order matters twice. buildMessageSound uses the panel that buildBanner stores in PhoneParts,
// and what is made later on the canvas draws on top, so the end card covers the banner and the
// status bar.
void buildPhoneChrome(PhoneParts& parts) {
    buildStatusBar(parts);
    buildBanner(parts);
    buildMessageSound(parts);
    buildEndCard(parts);
    wireInlinePictures(parts);
    buildBackKey(parts);
}

}  // namespace content
