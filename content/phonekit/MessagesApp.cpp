/*
 * Builds the messaging part of the phone: a contact list, the one chat screen that all contacts
 * share, and the dialogue UI behind it. buildMessages() registers the list screen, then
 * buildChatScreen() creates the chat and stores it in parts, and then buildContactList() adds a
 * row and a conversation handler per contact. That order matters, because the rows bind to
 * parts.chat and parts.chatScreen. A tap on a row opens the chat screen, sets its title and starts
 * that contact's conversation; the back button stops it.
 */
#include <string>

#include "Chats/SMSConversationHandler.h"
#include "Scripts/TMPImageLinkOpener.h"
#include "content/phonekit/ChatActivity.h"
#include "content/phonekit/ColumnLayout.h"
#include "content/phonekit/ContactRow.h"
#include "content/phonekit/FitToText.h"
#include "content/phonekit/PhoneNavigator.h"
#include "content/phonekit/PhoneParts.h"
#include "content/phonekit/PhoneTheme.h"
#include "content/phonekit/PhoneWidgets.h"
#include "content/phonekit/ScenePictures.h"
#include "content/phonekit/TappableLinks.h"
#include "engine/dialogue/ChatDialogueUI.h"
#include "engine/dialogue/DialogueManager.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/RichLabel.h"

namespace content {

namespace ui = engine::ui;

namespace {

constexpr float RowHeight = 92.0f;
constexpr float AvatarSize = 60.0f;
// Height of the strip kept at the bottom for replies. The message list's bottom inset, the
// composer, the typing bubble's position and ChatActivity all use it, so they stay aligned when it
// changes.
constexpr float ResponsesHeight = 216.0f;
// Serves as both the text's starting width and FitToText's upper limit, so the two agree.
constexpr float BubbleTextWidth = 340.0f;
constexpr float BubblePadX = 14.0f;
constexpr float BubblePadY = 10.0f;
// Used as the height of the time label and as FitToText's extra height, which gives the time a
// strip of its own in the bubble.
constexpr float BubbleTimeHeight = 18.0f;

/// A round picture of the contact, or its initial on a coloured disc.
ui::Image& avatar(PhoneParts& parts, ui::Parent parent, const SceneFile::Contact& contact,
                  ui::Vec2 position, float size) {
    auto picture = ScenePictures::avatar(parts.engine, contact.key);
    // The sprite and its tint are chosen together: white leaves a picture's own colours as they
    // are, while the plain disc takes the accent colour.
    ui::Image& disc =
        ui::makeImage(parent, {.name = "Avatar",
                               .anchorMin = {0.0f, 0.5f},
                               .anchorMax = {0.0f, 0.5f},
                               .pivot = {0.0f, 0.5f},
                               .anchoredPosition = position,
                               .size = ui::Vec2{size, size},
                               .color = picture ? ui::Color::white() : PhoneTheme::accent,
                               .sprite = picture ? picture : ScenePictures::disc(),
                               .raycastTarget = false});
    // The letter is half the disc's size, so a 60-unit avatar gets a 30-unit initial. An empty
    // name gives an empty label, since substr(0, 1) is valid on an empty string.
    if (!picture) {
        ui::makeLabel(disc, {.name = "Initial",
                             .stretch = true,
                             .text = contact.name.substr(0, 1),
                             .fontSize = size * 0.5f,
                             .color = PhoneTheme::text,
                             .raycastTarget = false});
    }
    return disc;
}

/// A bubble template: rounded, sized to its text, on the left (received) or the right (sent),
/// with its time under the text.
engine::SceneObject& bubbleTemplate(engine::SceneObject& parent, const char* name, bool sent) {
    // One value serves as anchor and pivot: 1 pins the bubble's right edge to the parent's right
    // edge, 0 pins left to left. The 14-unit offset has to point inward, so its sign flips with
    // the side.
    const float side = sent ? 1.0f : 0.0f;
    // Inactive, so that the template itself does not show up as a message.
    ui::Image& bubble =
        ui::makeImage(parent, {.name = name,
                               .anchorMin = {side, 1.0f},
                               .anchorMax = {side, 1.0f},
                               .pivot = {side, 1.0f},
                               .anchoredPosition = {sent ? -14.0f : 14.0f, 0.0f},
                               .size = ui::Vec2{120.0f, 48.0f},
                               .active = false,
                               .color = sent ? PhoneTheme::sent : PhoneTheme::received,
                               .raycastTarget = false});
    ScenePictures::roundCorners(bubble, 18.0f);
    ui::RichLabel& text = widgets::text(bubble, "Text", "", PhoneTheme::bodyText, PhoneTheme::text,
                                        {BubblePadX, -BubblePadY}, {BubbleTextWidth, 30.0f});
    // Links in a line: web addresses, inline pictures (shown in the viewer), the gallery and
    // the multimedia panels; the opener and its viewer are set once the viewer exists.
    text.object().addComponent<TMPImageLinkOpener>();
    text.object().addComponent<TappableLinks>().label = text;
    ui::makeRichLabel(bubble, {.name = "Time",
                               .anchorMin = {1.0f, 0.0f},
                               .anchorMax = {1.0f, 0.0f},
                               .pivot = {1.0f, 0.0f},
                               .anchoredPosition = {-BubblePadX, 6.0f},
                               .size = ui::Vec2{80.0f, BubbleTimeHeight},
                               .fontSize = 13.0f,
                               .alignment = ui::LabelAlignment::BottomRight,
                               .color = PhoneTheme::text.withAlpha(0.6f),
                               .raycastTarget = false});
    // The padding given here is the same that placed the text above. If one changed without the
    // other, the text would no longer sit evenly within the bubble.
    auto& fit = bubble.object().addComponent<FitToText>();
    fit.label = text;
    fit.fitWidth = true;
    fit.maxTextWidth = BubbleTextWidth;
    fit.maxWidthShare = 0.78f;
    fit.minTextWidth = 48.0f;
    fit.paddingX = BubblePadX;
    fit.paddingY = BubblePadY;
    fit.extraHeight = BubbleTimeHeight;
    return bubble.object();
}

// Sets parts.chat and parts.chatScreen, which buildContactList() needs. The dialogue UI and
// ChatActivity go on dialogueObject, while everything visible goes under the new chat screen.
void buildChatScreen(PhoneParts& parts, engine::SceneObject& dialogueObject) {
    auto& chat = dialogueObject.addComponent<engine::ChatDialogueUI>();
    parts.chat = &chat;
    engine::SceneObject& screen =
        widgets::screen(*parts.navigator, *parts.screens, "Chat Screen", "Chat");
    parts.chatScreen = &screen;
    // Relies on widgets::screen() having made a Header child with a Title inside it.
    engine::SceneObject& header = *screen.findChild("Header");
    // buildContactList() finds the label by this new name, as "Header/Chat Title", so the two
    // strings have to change together.
    header.findChild("Title")->setName("Chat Title");

    const float top = PhoneTheme::headerHeight;
    // This is the object that holds the messages, not the list's frame around it. The frame is
    // content.parent(), which ChatActivity receives below as its message list.
    engine::SceneObject& content =
        widgets::scrollList(screen, "Messages", top, ResponsesHeight, true);
    content.setName("Content");
    chat.messageContent = content;
    // Both templates are children of the screen rather than of the content, which keeps them out
    // of the list of real messages.
    chat.npcMessageTemplate = bubbleTemplate(screen, "NPC Message", false);
    chat.pcMessageTemplate = bubbleTemplate(screen, "PC Message", true);

    // With the x anchors at both edges, the size's x is an offset from the parent's width, so 0
    // means the full width of the screen.
    ui::Image& composer = ui::makeImage(screen, {.name = "Composer",
                                                 .anchorMin = {0.0f, 0.0f},
                                                 .anchorMax = {1.0f, 0.0f},
                                                 .pivot = {0.5f, 0.0f},
                                                 .size = ui::Vec2{0.0f, ResponsesHeight},
                                                 .color = PhoneTheme::surface});
    // The same offset rule applies here: minus two margins leaves one margin free on either side
    // of the composer. The menu starts hidden and with no height of its own.
    auto& responses = ui::makePanel(composer, {.name = "Responses",
                                               .anchorMin = {0.0f, 1.0f},
                                               .anchorMax = {1.0f, 1.0f},
                                               .pivot = {0.5f, 1.0f},
                                               .size = ui::Vec2{-2.0f * PhoneTheme::margin, 0.0f},
                                               .active = false});
    auto& column = responses.object().addComponent<ColumnLayout>();
    column.padding = 12.0f;
    chat.responseMenu = responses.object();
    // Like the bubbles, this is an inactive pattern kept outside the menu, so the "?" caption is
    // not shown as a reply.
    chat.responseButtonTemplate = widgets::pill(screen, {.name = "Response",
                                                         .anchorMin = {0.0f, 1.0f},
                                                         .anchorMax = {1.0f, 1.0f},
                                                         .pivot = {0.5f, 1.0f},
                                                         .size = ui::Vec2{0.0f, 56.0f},
                                                         .active = false,
                                                         .text = "?",
                                                         .color = PhoneTheme::accent,
                                                         .fontSize = 21.0f,
                                                         .textColor = PhoneTheme::text});

    // Sits 8 units above the composer, with the inset, colour and corner radius of a received
    // bubble, so it reads as the contact's next message.
    ui::Image& typing = ui::makeImage(screen, {.name = "Typing",
                                               .anchorMin = {0.0f, 0.0f},
                                               .anchorMax = {0.0f, 0.0f},
                                               .pivot = {0.0f, 0.0f},
                                               .anchoredPosition = {14.0f, ResponsesHeight + 8.0f},
                                               .size = ui::Vec2{92.0f, 40.0f},
                                               .active = false,
                                               .color = PhoneTheme::received,
                                               .raycastTarget = false});
    ScenePictures::roundCorners(typing, 18.0f);
    ui::makeLabel(typing, {.name = "Dots",
                           .stretch = true,
                           .text = "• • •",
                           .fontSize = 22.0f,
                           .color = PhoneTheme::mutedText,
                           .raycastTarget = false});
    // ChatActivity gets the same top and composer height that the list was built with, so its
    // figures start out matching the real layout.
    auto& activity = dialogueObject.addComponent<ChatActivity>();
    activity.chat = chat;
    activity.typingIndicator = typing.object();
    activity.composer = composer.rectTransform();
    activity.messageList = *content.parent()->getComponent<ui::RectTransform>();
    activity.listTop = top;
    activity.composerHeight = ResponsesHeight;
}

// Needs parts.contactList, parts.chat and parts.chatScreen to be set already. Appends one handler
// per contact to parts.handlers, in the order of the scene's contacts.
void buildContactList(PhoneParts& parts) {
    engine::SceneObject& list = *parts.contactList;

    // Looked up once before the loop, because all rows rewrite this same label.
    ui::Label* chatTitle =
        parts.chatScreen->findChild("Header/Chat Title")->getComponent<ui::Label>();
    for (const SceneFile::Contact& contact : parts.scene.contacts) {
        // A contact has a handler of its own, tied to its conversation, but all handlers speak
        // through the one shared chat UI.
        auto& handler = parts.engine.createObject(contact.key + " Chat Handler")
                            .addComponent<SMSConversationHandler>();
        handler.dialogueUI = *parts.chat;
        handler.conversation = contact.conversation;
        parts.handlers.push_back(&handler);

        ui::Button& button = ui::makeButton(list, {.name = contact.key + "_Chat",
                                                   .anchorMin = {0.0f, 1.0f},
                                                   .anchorMax = {1.0f, 1.0f},
                                                   .pivot = {0.5f, 1.0f},
                                                   .size = ui::Vec2{0.0f, RowHeight},
                                                   .color = PhoneTheme::background});
        avatar(parts, button, contact, {PhoneTheme::margin, 0.0f}, AvatarSize);
        // The text column starts one margin past the avatar: margin + 60 + margin from the row's
        // left edge.
        const float textX = PhoneTheme::margin * 2 + AvatarSize;
        widgets::line(button, "Name", "<b>" + contact.name + "</b>", 24.0f, PhoneTheme::text, textX,
                      -16.0f, 90.0f, 30.0f);
        auto& last = widgets::line(button, "Last Message", "", 18.0f, PhoneTheme::mutedText, textX,
                                   -50.0f, 60.0f, 26.0f);
        // Keeps a long message on a single line; wrapped, it would run past the 26 units of height
        // given to it.
        last.wordWrap = false;
        auto& time = ui::makeRichLabel(button, {.name = "Time",
                                                .anchorMin = {1.0f, 1.0f},
                                                .anchorMax = {1.0f, 1.0f},
                                                .pivot = {1.0f, 1.0f},
                                                .anchoredPosition = {-PhoneTheme::margin, -18.0f},
                                                .size = ui::Vec2{80.0f, 22.0f},
                                                .fontSize = 15.0f,
                                                .alignment = ui::LabelAlignment::TopRight,
                                                .color = PhoneTheme::mutedText,
                                                .raycastTarget = false});
        // Shares its right inset with the time above. The count is a child that fills the badge,
        // so hiding the badge object hides the number with it.
        ui::Image& badge = ui::makeImage(button, {.name = "Badge",
                                                  .anchorMin = {1.0f, 0.5f},
                                                  .anchorMax = {1.0f, 0.5f},
                                                  .pivot = {1.0f, 0.5f},
                                                  .anchoredPosition = {-PhoneTheme::margin, -12.0f},
                                                  .size = ui::Vec2{30.0f, 30.0f},
                                                  .active = false,
                                                  .color = PhoneTheme::badge,
                                                  .sprite = ScenePictures::disc(),
                                                  .raycastTarget = false});
        auto& count = ui::makeRichLabel(badge, {.name = "Count",
                                                .stretch = true,
                                                .fontSize = 16.0f,
                                                .alignment = ui::LabelAlignment::Center,
                                                .color = PhoneTheme::text,
                                                .raycastTarget = false});
        // The labels handed over here were created without text and the badge hidden, so the row
        // shows only the contact's name and picture until they are filled in. The key and
        // conversation tell ContactRow which contact it stands for.
        auto& row = button.object().addComponent<ContactRow>();
        row.key = contact.key;
        row.conversation = contact.conversation;
        row.chat = *parts.chat;
        row.chatScreen = *parts.chatScreen;
        row.lastMessage = last;
        row.time = time;
        row.badge = badge.object();
        row.badgeCount = count;

        PhoneNavigator& navigator = *parts.navigator;
        engine::SceneObject& chatScreen = *parts.chatScreen;
        // One tap carries three bindings: open the screen, set the title, start the conversation.
        // The chat screen is shared, so without the title binding it would go on showing the
        // previous contact's name.
        navigator.bindOpen(button.onClick, chatScreen);
        // The name is captured by copy, so the callback owns its string and does not depend on the
        // contact entry the loop variable refers to.
        button.onClick.bind(*chatTitle,
                            [name = contact.name](ui::Label& label) { label.setText(name); });
        button.onClick.bind(handler, &SMSConversationHandler::StartSMSConversation);
    }
    // front() needs at least one handler, so with no contacts the back button gets no stop
    // binding.
    if (!parts.handlers.empty()) {
        // Leaving records and stops whichever chat is open, so any handler serves.
        widgets::backButton(*parts.chatScreen)
            .onClick.bind(*parts.handlers.front(), &SMSConversationHandler::StopSMSConversation);
    }
}

}  // namespace

// Needs parts.navigator and parts.screens. Run it before buildHomeScreen(), which reads the
// "messages" entry stored here to link its icon.
void buildMessages(PhoneParts& parts) {
    // The list lies under the chat: a chat opened from anywhere covers it.
    engine::SceneObject& screen =
        widgets::screen(*parts.navigator, *parts.screens, "Messages Screen", "Messages");
    parts.apps["messages"] = &screen;
    engine::SceneObject& list = widgets::rowList(screen, "Contacts");
    parts.contactList = &list;

    // The chat UI sits on an object that stays active, so alerts and the chat records work
    // from every screen.
    auto& dialogueObject =
        ui::makePanel(*parts.screens, {.name = "Dialogue UI", .stretch = true}).object();
    buildChatScreen(parts, dialogueObject);
    buildContactList(parts);
    // A DialogueManager is optional here: without one the screens are still built. When there is
    // one, it receives the chat UI only after the templates, reply menu and contact rows have been
    // set up.
    if (auto* runtime = parts.engine.findFirst<engine::DialogueManager>()) {
        runtime->setDialogueUI(*parts.chat);
    }
}

}  // namespace content
