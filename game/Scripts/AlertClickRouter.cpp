/*
 * Turns a click on an alert into opening what the alert's text names. The click handler gets the
 * text, lets Route try the targets in a fixed order, and hides the alert whether or not one
 * matched. If the first text leads nowhere, the joined text of the object's rich labels gets a
 * second try. Contacts are matched by the key taken from their object names, in Route and in the
 * log report alike.
 */
#include "Scripts/AlertClickRouter.h"

#include <fmt/core.h>

#include "Scripts/TextMatching.h"
#include "engine/core/Engine.h"
#include "engine/dialogue/DialogueManager.h"
#include "engine/dialogue/StandardDialogueUI.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"

using engine::DialogueManager;

namespace {
const char* flag(bool b) {
    return b ? "True" : "False";
}
}  // namespace

void AlertClickRouter::onCreate() {
    // An object without a graphic gets a fully transparent image, which gives pointer hits
    // something to land on and shows nothing. An existing graphic is kept.
    if (object().getComponent<engine::ui::Graphic>() == nullptr) {
        auto& image = object().addComponent<engine::ui::Image>();
        image.color = engine::ui::Color{0, 0, 0, 0};
    }
}

void AlertClickRouter::onStart() {
    // Zero or less leaves the dialogue manager's own minimum in place.
    if (minAlertSeconds > 0 && DialogueManager::hasInstance()) {
        DialogueManager::instance().displaySettings.minAlertSeconds = minAlertSeconds;
    }
}

// The part of the object name before the first underscore, trimmed: "Mom_Row" gives "Mom", and a
// name without an underscore is used whole.
std::string AlertClickRouter::ContactKey(const engine::SceneObject& contact) {
    const std::string& name = contact.name();
    const auto underscore = name.find('_');
    return std::string(TextMatching::trimmed(underscore == std::string::npos
                                                 ? std::string_view(name)
                                                 : std::string_view(name).substr(0, underscore)));
}

bool AlertClickRouter::Contains(std::string_view text, std::string_view keyword) {
    return TextMatching::containsIgnoreCase(text, keyword);
}

int AlertClickRouter::WordPosition(std::string_view text, std::string_view word) {
    return TextMatching::lastWholeWordPosition(text, word);
}

std::string AlertClickRouter::joinedLabelText() {
    std::string joined;
    // A flag, not a test for an empty result, so an empty first label still gets its separator: ""
    // and "Hi" give " Hi".
    bool first = true;
    for (auto* label : object().getComponentsInChildren<engine::ui::RichLabel>(false)) {
        if (!first) {
            joined += ' ';
        }
        joined += label->text();
        first = false;
    }
    return joined;
}

// A label set on this component wins even when its text is blank. The dialogue UI's alert text is
// taken only when it is not blank; otherwise the joined labels serve.
std::string AlertClickRouter::GetAlertText() {
    if (alertText) {
        return alertText->text();
    }
    if (DialogueManager::hasInstance()) {
        if (auto* standard = dynamic_cast<engine::StandardDialogueUI*>(
                DialogueManager::instance().dialogueUI())) {
            if (standard->alertText) {
                std::string text = standard->alertText.text();
                if (!TextMatching::isBlank(text)) {
                    return text;
                }
            }
        }
    }
    return joinedLabelText();
}

void AlertClickRouter::onPointerClick(engine::ui::PointerEventData& /*eventData*/) {
    std::string text = GetAlertText();
    if (TextMatching::isBlank(text)) {
        return;
    }
    bool routed = Route(text);
    if (!routed) {
        std::string joined = joinedLabelText();
        // The same text would fail again, so only a different one is tried. The log below then
        // shows the text tried last.
        if (joined != text) {
            routed = Route(joined);
            text = std::move(joined);
        }
    }
    if (routed && !verboseLogs) {
        HideAlert();
        return;
    }
    log().info("[AlertClickRouter] '" + text + "' -> " +
                   (routed ? "handled" : "no matching target") + "\n" + DescribeContacts(text),
               describe());
    HideAlert();
}

// Tries custom rules, web pages, the gallery and contacts in that order and stops at the first
// match, so a custom rule can take over any alert. True means that a target was found.
bool AlertClickRouter::Route(const std::string& text) {
    for (auto& rule : customRules) {
        if (!rule.keyword.empty() && Contains(text, rule.keyword)) {
            rule.onClick.invoke();
            return true;
        }
    }

    if (!zuRozeKeyword.empty() && Contains(text, zuRozeKeyword) && webPagesRoot) {
        engine::SceneObject& root = *webPagesRoot;
        for (std::size_t i = 0; i < root.childCount(); ++i) {
            engine::SceneObject& page = root.child(i);
            // The keyword alone is not enough: when no page name occurs in the text, the search
            // goes on to the gallery and the contacts.
            if (Contains(text, page.name())) {
                beforeOpenWebPage.invoke();
                root.setActive(true);
                page.setActive(true);
                return true;
            }
        }
    }

    if (!galleryKeyword.empty() && Contains(text, galleryKeyword) && galleryObject) {
        galleryObject->setActive(true);
        return true;
    }

    if (contactRoots.empty()) {
        return false;
    }
    const TextMatching::PreparedText prepared(text);
    engine::ui::Button* candidate = nullptr;
    int bestPosition = -1;
    bool bestActive = false;
    for (const auto& root : contactRoots) {
        if (!root) {
            continue;
        }
        for (std::size_t i = 0; i < root->childCount(); ++i) {
            engine::SceneObject& child = root->child(i);
            auto* button = child.getComponent<engine::ui::Button>();
            if (button == nullptr || !button->interactable()) {
                continue;
            }
            // The contact named last in the text wins: "Mom: call Dad" opens Dad, wherever the two
            // stand in the list. Inactive buttons count too, as long as they are interactable.
            const int position = prepared.lastWholeWordPosition(ContactKey(child));
            if (position < 0) {
                continue;
            }
            const bool active = child.activeSelf();
            // Equal positions arise when one contact appears twice, for example under two roots.
            // An active button then replaces an inactive one; otherwise the first found stays.
            if (position > bestPosition || (position == bestPosition && active && !bestActive)) {
                candidate = button;
                bestPosition = position;
                bestActive = active;
            }
        }
    }
    if (candidate == nullptr) {
        return false;
    }
    // Held as a Ref because a beforeOpenChat handler may destroy the button. The test after the
    // event then skips the click, and the alert still counts as handled.
    engine::Ref<engine::ui::Button> chosen(candidate);
    beforeOpenChat.invoke();
    if (chosen) {
        chosen->onClick.invoke();
    }
    return true;
}

// Lists every direct child, also those Route passes over for having no button or not being
// interactable, so the log shows why a contact was not chosen. It reads the states after routing,
// which may have changed them.
std::string AlertClickRouter::DescribeContacts(const std::string& text) {
    if (contactRoots.empty()) {
        return "Contact Roots is empty.";
    }
    const TextMatching::PreparedText prepared(text);
    std::string report;
    for (const auto& root : contactRoots) {
        if (!root) {
            report += "Root: (missing)\n";
            continue;
        }
        report += fmt::format("Root: {} (active: {})\n", root->name(), flag(root->activeSelf()));
        for (std::size_t i = 0; i < root->childCount(); ++i) {
            engine::SceneObject& child = root->child(i);
            auto* button = child.getComponent<engine::ui::Button>();
            const std::string key = ContactKey(child);
            report += fmt::format("  {}: active={}, button={}, ", child.name(),
                                  flag(child.activeSelf()), flag(button != nullptr));
            report += fmt::format("interactable={}, key='{}', inText={}\n",
                                  flag(button != nullptr && button->interactable()), key,
                                  flag(prepared.lastWholeWordPosition(key) >= 0));
        }
    }
    return report;
}

void AlertClickRouter::HideAlert() {
    if (DialogueManager::hasInstance()) {
        if (auto* ui = DialogueManager::instance().dialogueUI()) {
            ui->hideAlert();
        }
    }
}
