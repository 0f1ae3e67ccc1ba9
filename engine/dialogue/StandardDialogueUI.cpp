/*
 * Shows a conversation through scene objects: a subtitle panel, a menu of buttons copied from a
 * template, and a timed alert panel. showSubtitle() sets up a line with none of its characters
 * revealed, and revealSubtitle() then rewrites the text as the visible count changes.
 * showResponses() records the buttons it makes in a list that hideResponses() uses to destroy
 * them, and a click reports the choice's index to selectResponse(). Alerts run apart from the
 * conversation on one named delayed call, so close() leaves them alone.
 */
#include "engine/dialogue/StandardDialogueUI.h"

#include <algorithm>

#include <fmt/format.h>

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/dialogue/DialogueManager.h"
#include "engine/dialogue/TypewriterText.h"

namespace engine {
namespace {

constexpr const char* HideAlertCall = "HideAlert";

void setActive(const Ref<SceneObject>& object, bool active) {
    if (SceneObject* o = object.get()) {
        o->setActive(active);
    }
}

}  // namespace

void StandardDialogueUI::open(const std::string&, bool) {
    setActive(subtitlePanel, true);
}

void StandardDialogueUI::close() {
    hideResponses();
    setActive(subtitlePanel, false);
}

void StandardDialogueUI::showSubtitle(const Subtitle& line) {
    // A line without text leaves the previous speaker and text on display.
    if (line.text.empty()) {
        return;
    }
    speakerName.setText(line.actorName);
    subtitleText.setText(revealedText(line.text, 0));
}

void StandardDialogueUI::revealSubtitle(const Subtitle& line, int visibleCharacters) {
    subtitleText.setText(revealedText(line.text, visibleCharacters));
}

void StandardDialogueUI::showResponses(const std::vector<Subtitle>& responses) {
    // Clears the previous menu first, so its buttons go even when the check below gives up.
    hideResponses();
    SceneObject* menu = responseMenu.get();
    ui::Button* prototype = responseButtonTemplate.get();
    if (menu == nullptr || prototype == nullptr) {
        log().warning("Responses not shown: the response menu or its button template is missing",
                      describe());
        return;
    }
    for (std::size_t i = 0; i < responses.size(); ++i) {
        SceneObject& copy =
            engine().instantiate(prototype->object(), menu, fmt::format("Response {}", i + 1));
        TextField::in(copy).setText(responses[i].text);
        auto* button = copy.getComponent<ui::Button>();
        if (button != nullptr) {
            // The listener holds a Ref instead of a bare pointer, so a click after this UI is gone
            // does nothing. The index counts from 0, so "Response 1" selects response 0.
            Ref<StandardDialogueUI> self(this);
            button->onClick.addListener([self, i] {
                if (StandardDialogueUI* ui = self.get()) {
                    ui->selectResponse(i);
                }
            });
            responseButtons_->emplace_back(button);
        }
        copy.setActive(true);
    }
    menu->setActive(true);
}

void StandardDialogueUI::hideResponses() {
    for (const Ref<ui::Button>& button : *responseButtons_) {
        if (ui::Button* b = button.get()) {
            b->object().destroy();
        }
    }
    // Emptying the list at once keeps responseButtons() from returning buttons that are already on
    // their way out.
    responseButtons_->clear();
    setActive(responseMenu, false);
}

std::vector<ui::Button*> StandardDialogueUI::responseButtons() const {
    std::vector<ui::Button*> out;
    for (const Ref<ui::Button>& button : *responseButtons_) {
        if (ui::Button* b = button.get()) {
            out.push_back(b);
        }
    }
    return out;
}

void StandardDialogueUI::showAlert(std::string_view text, double seconds) {
    if (const DialogueManager* manager = runtime().get()) {
        // The minimum only lengthens: with a minimum of 2, a request for 1 second stays 2 and one
        // for 5 stays 5.
        seconds = std::max(seconds, manager->displaySettings.minAlertSeconds);
    }
    setActive(alertPanel, true);
    alertText.setText(std::string(text));
    // Drops the previous alert's timer. Otherwise, with alerts of 5 seconds shown at 0 and at 3,
    // the first timer would hide the second alert at 5 instead of 8.
    cancelInvoke(HideAlertCall);
    invoke(HideAlertCall, seconds, [this] { hideAlert(); });
}

void StandardDialogueUI::hideAlert() {
    cancelInvoke(HideAlertCall);
    setActive(alertPanel, false);
}

bool StandardDialogueUI::isAlertVisible() const {
    const SceneObject* panel = alertPanel.get();
    // An active panel under an inactive parent counts as not visible.
    return panel != nullptr && panel->activeInHierarchy();
}

}  // namespace engine
