#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/dialogue/DialogueUI.h"
#include "engine/dialogue/TextField.h"
#include "engine/ui/Button.h"

namespace engine {

class SceneObject;

/// The standard dialogue UI: a subtitle panel for the line being shown, a response menu of
/// buttons made from a template, and the alert controls (a panel with a text field). Every
/// control is optional scene data; a missing one is skipped.
///
/// - Lines: `speakerName` gets the speaker's name and `subtitleText` the line as the
///   typewriter reveals it (markup kept, see TypewriterText.h). The subtitle panel is shown
///   while a conversation is open.
/// - Responses: each choice is a copy of `responseButtonTemplate` (kept inactive in the scene)
///   made under `responseMenu`, named "Response 1", "Response 2"..., with its first label
///   (plain or rich) set to the choice's text; clicking it chooses the response. The menu object is
///   shown while a menu is up; the copies are destroyed (at the end of the frame) when it goes.
/// - Alerts: showAlert shows `alertPanel` with the text in `alertText` and hides it after the
///   given seconds of game time, never sooner than the served runtime's
///   DisplaySettings::minAlertSeconds; a new alert replaces the one shown and its time.
///   hideAlert hides it at once.
class StandardDialogueUI : public DialogueUI {
    PHONESTORY_COMPONENT(StandardDialogueUI)
public:
    // Alert controls.
    Ref<SceneObject> alertPanel;
    TextField alertText;
    // Subtitle controls.
    Ref<SceneObject> subtitlePanel;
    TextField speakerName;
    TextField subtitleText;
    // Response menu.
    Ref<SceneObject> responseMenu;
    Ref<ui::Button> responseButtonTemplate;

    void open(const std::string& title, bool resumed) override;
    void close() override;
    void showSubtitle(const Subtitle& line) override;
    void revealSubtitle(const Subtitle& line, int visibleCharacters) override;
    void showResponses(const std::vector<Subtitle>& responses) override;
    void hideResponses() override;
    void showAlert(std::string_view text, double seconds) override;
    void hideAlert() override;

    /// True while the alert panel is shown.
    bool isAlertVisible() const;
    /// The response buttons shown now, in order.
    std::vector<ui::Button*> responseButtons() const;

private:
    /// A copy shows no menu buttons.
    NotCopied<std::vector<Ref<ui::Button>>> responseButtons_;
};

}  // namespace engine
