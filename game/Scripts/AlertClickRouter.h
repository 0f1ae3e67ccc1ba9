#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/PointerHandlers.h"
#include "engine/ui/RichLabel.h"
#include "engine/ui/UIEvent.h"

/// Routes a tap on the alert banner to where its text points: the custom keyword rules,
/// a fan-site page, the gallery, or the chat of the contact the text names last as a whole
/// word. Every tap on a banner with text hides the alert afterwards.
class AlertClickRouter : public engine::Component, public engine::ui::PointerClickHandler {
    PHONESTORY_COMPONENT(AlertClickRouter)
public:
    /// A keyword rule, tried before every other target.
    struct Rule {
        /// Selects the rule when it occurs in the alert text; an empty keyword never does.
        std::string keyword;
        engine::ui::UIEvent<> onClick;
    };

    /// Optional; the label whose text is the alert text.
    engine::Ref<engine::ui::RichLabel> alertText;

    // Duration
    /// Seconds an alert stays up at least; 0 keeps the dialogue runtime's own setting.
    float minAlertSeconds = 5.0f;

    // Contacts
    /// The parents of the contact buttons.
    std::vector<engine::Ref<engine::SceneObject>> contactRoots;
    engine::ui::UIEvent<> beforeOpenChat;

    // ZuRoze
    std::string zuRozeKeyword = "ZuRoze";
    /// The "Web Pages" object; its direct children are the fan-site pages.
    engine::Ref<engine::SceneObject> webPagesRoot;
    engine::ui::UIEvent<> beforeOpenWebPage;

    // Gallery
    std::string galleryKeyword = "gallery";
    engine::Ref<engine::SceneObject> galleryObject;

    // Custom rules (checked first)
    std::vector<Rule> customRules;
    bool verboseLogs = false;

    void onCreate() override;
    void onStart() override;
    void onPointerClick(engine::ui::PointerEventData& eventData) override;

    std::string GetAlertText();
    bool Route(const std::string& text);
    static bool Contains(std::string_view text, std::string_view keyword);
    static int WordPosition(std::string_view text, std::string_view word);
    std::string DescribeContacts(const std::string& text);
    void HideAlert();

    /// A contact button's key: its object's name up to the first "_", trimmed.
    static std::string ContactKey(const engine::SceneObject& contact);

private:
    std::string joinedLabelText();
};
