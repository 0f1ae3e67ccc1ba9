/*
 * Builds the phone's Settings screen and the three screens reached from it: Save Game, Load Game
 * and Reset. The helpers at the top each make one kind of row or screen, and buildSettings() calls
 * them in list order and connects the widgets to the script components it adds to the screen.
 * Those components get references to their widgets, and the widgets' events call back into the
 * components, so a new control usually needs both halves. Screens are made before the rows that
 * open them. The navigator, screens parent, canvas, save helper and wallpaper in `parts` must be
 * set first.
 */
#include <string>
#include <tuple>
#include <vector>

#include "LinkButton.h"
#include "SaveSlots/LoadGamePanel.h"
#include "SaveSlots/SaveGamePanel.h"
#include "SaveSlots/SaveHelper.h"
#include "SaveSlots/SetupSaveLoadPanel.h"
#include "Scripts/ForceResponseMenuToggle.h"
#include "Scripts/Localization/Localization.h"
#include "Scripts/QuitProgram.h"
#include "Scripts/ResetGameState.h"
#include "Scripts/SettingsMenu.h"
#include "Scripts/SuperFastToggle.h"
#include "content/phonekit/PhoneNavigator.h"
#include "content/phonekit/PhoneParts.h"
#include "content/phonekit/PhoneTheme.h"
#include "content/phonekit/PhoneWidgets.h"
#include "content/phonekit/ScenePictures.h"
#include "content/phonekit/SwitchLook.h"
#include "engine/audio/AudioSystem.h"
#include "engine/dialogue/DialogueManager.h"
#include "engine/dialogue/JsonFields.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Image.h"
#include "engine/ui/Mask.h"
#include "engine/ui/RichLabel.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"

namespace content {

namespace ui = engine::ui;

namespace {

// Height of every row in the list and on the slot screens. The controls inside are less tall, so a
// 52-unit button centred in a row leaves 6 units free above and below.
constexpr float RowHeight = 64.0f;
// Width of a slider, and also the space each caption leaves free on its right, so widening the
// sliders shortens the captions too.
constexpr float ControlWidth = 150.0f;
// Counts the autosave in slot 0 and the five slots numbered 1 to 5.
constexpr int SlotButtons = 6;

/// A settings row with its caption on the left; the control goes on the right.
ui::RectTransform& settingRow(ui::Parent parent, const std::string& caption) {
    // The row's object is named after the caption plus " Row", and the label after the caption
    // plus " Label". The label's right inset of ControlWidth and two margins keeps a long caption
    // from running under the control.
    ui::RectTransform& row = widgets::row(parent, caption + " Row", RowHeight);
    widgets::line(row, caption + " Label", caption, PhoneTheme::bodyText - 2.0f, PhoneTheme::text,
                  PhoneTheme::margin + 4.0f, -19.0f, ControlWidth + 2.0f * PhoneTheme::margin,
                  30.0f);
    return row;
}

// Offset of a control's centre from the row's right edge, for controls anchored there and placed
// by their middle. For a width of 150 it gives 75 + 4 = 79 units beyond the margin, so the
// control's right edge stops at margin + 4, the same inset as the caption has on the left.
ui::Vec2 rightOf(float width) {
    return {-PhoneTheme::margin - width / 2.0f - 4.0f, 0.0f};
}

ui::Slider& sliderRow(ui::Parent parent, const std::string& caption,
                      ui::SliderDirection direction = ui::SliderDirection::LeftToRight) {
    // A slider's direction affects only the control itself: the row and its caption are laid out
    // alike for both directions.
    ui::RectTransform& row = settingRow(parent, caption);
    ui::Slider& slider = ui::makeSlider(row, {.name = caption,
                                              .anchorMin = {1.0f, 0.5f},
                                              .anchorMax = {1.0f, 0.5f},
                                              .anchoredPosition = rightOf(ControlWidth),
                                              .size = ui::Vec2{ControlWidth, 22.0f},
                                              .direction = direction});
    // Background and Fill are looked up by name and used without a null check, so they have to
    // match the children that makeSlider creates.
    slider.object().findChild("Background")->getComponent<ui::Image>()->color = PhoneTheme::raised;
    slider.object().findChild("Fill")->getComponent<ui::Image>()->color = PhoneTheme::accent;
    // The handle's width of 28 equals its height, since 22 + 6 = 28. Changing the slider's height
    // of 22 therefore means changing the delta as well, or the disc becomes an oval.
    auto* handle = slider.object().findChild("Handle Slide Area/Handle");
    if (handle != nullptr) {
        handle->getComponent<ui::Image>()->sprite = ScenePictures::disc();
        // A round knob: its height is the track's 22 units plus this delta.
        handle->getComponent<ui::RectTransform>()->sizeDelta = {28.0f, 6.0f};
    }
    return slider;
}

/// A switch row: the toggle drawn as a track with a knob and "On"/"Off" beside it.
ui::Toggle& switchRow(ui::Parent parent, const std::string& caption, engine::SceneObject** row) {
    // `row` is an optional output for callers that need the whole row later, caption included; the
    // others pass nullptr.
    ui::RectTransform& line = settingRow(parent, caption);
    if (row != nullptr) {
        *row = &line.object();
    }
    ui::Toggle& toggle = ui::makeToggle(line, {.name = caption,
                                               .anchorMin = {1.0f, 0.5f},
                                               .anchorMax = {1.0f, 0.5f},
                                               .anchoredPosition = rightOf(64.0f),
                                               .size = ui::Vec2{64.0f, 36.0f}});
    auto* box = toggle.object().getComponent<ui::Image>();
    // A radius of 18 is half of the toggle's 36 units, which makes both ends full half circles.
    ScenePictures::roundCorners(*box, 18.0f);
    // The stock checkmark is switched off because the knob, the track's colour and the state text
    // show the value instead.
    toggle.object().findChild("Checkmark")->setActive(false);
    // The knob takes no pointer events, so a tap on it still reaches the toggle beneath. At 30
    // units in a 36-unit track it has 3 units free above and below, the same gap SwitchLook leaves
    // at the ends.
    ui::Image& knob = ui::makeImage(toggle, {.name = "Knob",
                                             .anchorMin = {0.0f, 0.5f},
                                             .anchorMax = {0.0f, 0.5f},
                                             .pivot = {0.0f, 0.5f},
                                             .size = ui::Vec2{30.0f, 30.0f},
                                             .sprite = ScenePictures::disc(),
                                             .raycastTarget = false});
    // SwitchLook gets all four references here and sets the knob's place, the track's colour and
    // the text from the toggle on its updates, so none of them is set to match the value at this
    // point. The state label ends 80 units beyond the margin while the toggle starts at 68, which
    // leaves a gap of 12.
    auto& look = toggle.object().addComponent<SwitchLook>();
    look.toggle = toggle;
    look.track = *box;
    look.knob = knob.rectTransform();
    look.state =
        ui::makeRichLabel(line, {.name = caption + " State",
                                 .anchorMin = {1.0f, 0.5f},
                                 .anchorMax = {1.0f, 0.5f},
                                 .pivot = {1.0f, 0.5f},
                                 .anchoredPosition = {-PhoneTheme::margin - 64.0f - 16.0f, 0.0f},
                                 .size = ui::Vec2{60.0f, 26.0f},
                                 .fontSize = 18.0f,
                                 .alignment = ui::LabelAlignment::Right,
                                 .color = PhoneTheme::mutedText,
                                 .raycastTarget = false});
    return toggle;
}

ui::Button& actionRow(ui::Parent parent, const std::string& caption, ui::Color colour) {
    // The returned button is a child of this row. Hiding a whole action therefore means switching
    // off the button's parent, as buildSettings() does for the language button.
    ui::RectTransform& row = widgets::row(parent, caption + " Row", RowHeight);
    // Stretched across only: a button as tall as its row plus its own height would cover the
    // next row and reach past the list's end.
    return widgets::pill(row, {.name = caption,
                               .anchorMin = {0.0f, 0.5f},
                               .anchorMax = {1.0f, 0.5f},
                               .size = ui::Vec2{-2.0f * PhoneTheme::margin, 52.0f},
                               .text = caption,
                               .color = colour,
                               .fontSize = 22.0f,
                               .textColor = PhoneTheme::text});
}

/// The story's language codes, read from its file (the runtime loads it only when the scene
/// runs); "en" when the file has none or cannot be read, whose errors the runtime reports.
std::vector<std::string> storyLanguages(const std::filesystem::path& storyFile) {
    // Codes keep the order of the file, and that becomes the order of the dropdown's options.
    // Entries that are not strings are skipped: ["en", 3, "de"] gives "en" and "de".
    std::vector<std::string> codes;
    if (auto text = engine::JsonFields::readFile(storyFile)) {
        // With exceptions turned off, broken JSON gives a discarded value instead of a throw. That
        // value is not an object, so the test below fails and the "en" fallback applies.
        auto root = nlohmann::json::parse(*text, nullptr, false);
        // The checks rely on their order: contains() comes before root["languages"], because the
        // subscript on a non-const object would insert a null entry for a missing key.
        if (root.is_object() && root.contains("languages") && root["languages"].is_array()) {
            for (const auto& code : root["languages"]) {
                if (code.is_string()) {
                    codes.push_back(code.get<std::string>());
                }
            }
        }
    }
    // The result is never empty, so the dropdown has at least one option.
    if (codes.empty()) {
        codes.push_back("en");
    }
    return codes;
}

/// A panel of slot buttons (button i stands for slot i; the first is the autosave's).
std::vector<engine::Ref<ui::Button>> slotButtons(ui::Parent list, const std::string& first) {
    std::vector<engine::Ref<ui::Button>> buttons;
    // The index in the returned vector is the slot number, and the save and load panels depend on
    // that when they bind slot i to button i. Only slot 0 takes `first` as its caption; its row is
    // still named "Slot 0".
    for (int slot = 0; slot < SlotButtons; ++slot) {
        const std::string caption = slot == 0 ? first : "Slot " + std::to_string(slot);
        ui::RectTransform& row = widgets::row(list, "Slot " + std::to_string(slot), RowHeight);
        ui::Button& button =
            widgets::pill(row, {.name = "Slot Button",
                                .anchorMin = {0.0f, 0.5f},
                                .anchorMax = {1.0f, 0.5f},
                                .size = ui::Vec2{-2.0f * PhoneTheme::margin, 54.0f},
                                .text = caption,
                                .color = PhoneTheme::raised,
                                .fontSize = 20.0f,
                                .textColor = PhoneTheme::text});
        // A long summary would otherwise run over the slots beside it.
        button.object().addComponent<ui::Mask>();
        buttons.push_back(button);
    }
    return buttons;
}

/// A screen of slot buttons run by a `Panel` (the save or the load panel), its list ending
/// `bottom` canvas units above the screen's foot. Gives the panel, on the screen's object.
template <class Panel>
Panel& slotScreen(PhoneParts& parts, const std::string& name, const std::string& title,
                  float bottom, const std::string& firstSlot) {
    // `Panel` can be any component type with the members m_saveHelper and slots. Both are filled
    // here, before the caller binds a button, and the caller can get back to the screen through
    // panel.object().
    engine::SceneObject& screen = widgets::screen(*parts.navigator, *parts.screens, name, title);
    engine::SceneObject& list =
        widgets::scrollList(screen, "Slots", PhoneTheme::headerHeight, bottom);
    auto& panel = screen.addComponent<Panel>();
    panel.m_saveHelper = *parts.saveHelper;
    panel.slots = slotButtons(list, firstSlot);
    return panel;
}

engine::SceneObject& savePanel(PhoneParts& parts, SetupSaveLoadPanel& setup) {
    // The list reaches the foot of the screen, as a tap on a slot saves at once and no extra
    // buttons are needed below it.
    auto& panel =
        slotScreen<SaveGamePanel>(parts, "Save Game", "Save", 0.0f, "Autosave (saved by itself)");
    engine::SceneObject& screen = panel.object();
    // The player cannot save over the autosave by hand: button 0 is disabled, and the loop below
    // starts at 1 so that it has no listener either.
    panel.slots.front()->setInteractable(false);
    for (int slot = 1; slot < SlotButtons; ++slot) {
        // The lambda copies `slot`, because the loop variable is gone by the time a button is
        // tapped. SelectSlot is bound ahead of Open, so that the refresh comes after the slot has
        // been dealt with.
        panel.slots[static_cast<std::size_t>(slot)]->onClick.bind(
            panel, [slot](SaveGamePanel& p) { p.SelectSlot(slot); });
        // A save shows at once in its button.
        panel.slots[static_cast<std::size_t>(slot)]->onClick.bind(panel, &SaveGamePanel::Open);
    }
    setup.saveGamePanel = panel;
    return screen;
}

engine::SceneObject& loadPanel(PhoneParts& parts, SetupSaveLoadPanel& setup) {
    // The 150 units below the list hold two strips: the buttons from 20 to 76 and the details from
    // 86 to 142, which leaves 8 units up to the list. Change the three places together.
    auto& panel = slotScreen<LoadGamePanel>(parts, "Load Game", "Load", 150.0f, "Autosave");
    engine::SceneObject& screen = panel.object();
    // Unlike on the save screen, slot 0 is bound too, since an autosave can be loaded or deleted.
    // A tap here only selects; the two buttons at the foot act on the selection.
    for (int slot = 0; slot < SlotButtons; ++slot) {
        panel.slots[static_cast<std::size_t>(slot)]->onClick.bind(
            panel, [slot](LoadGamePanel& p) { p.SelectSlot(slot); });
    }
    panel.details.richLabel =
        ui::makeRichLabel(screen, {.name = "Details",
                                   .anchorMin = {0.0f, 0.0f},
                                   .anchorMax = {1.0f, 0.0f},
                                   .pivot = {0.5f, 0.0f},
                                   .anchoredPosition = {0.0f, 86.0f},
                                   .size = ui::Vec2{-2.0f * PhoneTheme::margin, 56.0f},
                                   .fontSize = 18.0f,
                                   .color = PhoneTheme::mutedText,
                                   .raycastTarget = false});
    // `x` merely picks a half of the screen: below 0.5 the button stretches over the left half,
    // otherwise over the right. The width delta and the 4-unit shifts leave one margin between the
    // two buttons and half a margin plus 8 units at each outer side. Both start disabled, as no
    // slot has been chosen yet.
    auto action = [&](const char* name, float x, ui::Color colour) -> ui::Button& {
        return widgets::pill(screen, {.name = name,
                                      .anchorMin = {x < 0.5f ? 0.0f : 0.5f, 0.0f},
                                      .anchorMax = {x < 0.5f ? 0.5f : 1.0f, 0.0f},
                                      .pivot = {0.5f, 0.0f},
                                      .anchoredPosition = {x < 0.5f ? 4.0f : -4.0f, 20.0f},
                                      .size = ui::Vec2{-PhoneTheme::margin - 8.0f, 56.0f},
                                      .text = name,
                                      .color = colour,
                                      .interactable = false,
                                      .fontSize = 22.0f,
                                      .textColor = PhoneTheme::text});
    };
    ui::Button& load = action("Load", 0.0f, PhoneTheme::accent);
    ui::Button& remove = action("Delete", 1.0f, PhoneTheme::badge);
    panel.loadButton = load;
    panel.deleteButton = remove;
    // currentSlotNum is read inside the lambda, at the time of the tap. Binding its value here
    // would fix it to whatever the panel held while the scene was being built.
    load.onClick.bind(panel, [](LoadGamePanel& p) { p.LoadCurrentSlot(p.currentSlotNum); });
    // Loading leaves the load screen for the home screen, while Delete has no such listener and
    // stays on the list.
    load.onClick.bind(*parts.navigator, &PhoneNavigator::goHome);
    remove.onClick.bind(panel, &LoadGamePanel::DeleteCurrentSlot);
    setup.loadGamePanel = panel;
    return screen;
}

engine::SceneObject& resetConfirmation(PhoneParts& parts, engine::SceneObject& settings,
                                       ui::Toggle& fullScreen) {
    // A screen of its own puts a question between the Reset row and the deletion: the row only
    // opens this screen, and the button on it does the work.
    engine::SceneObject& screen =
        widgets::screen(*parts.navigator, *parts.screens, "Reset", "Reset");
    widgets::line(screen, "Question",
                  "Start over? This deletes every save, the settings and the wallpaper.",
                  PhoneTheme::bodyText, PhoneTheme::text, PhoneTheme::margin * 2, -160.0f,
                  PhoneTheme::margin * 2, 120.0f, ui::LabelAlignment::Top);
    auto& reset = screen.addComponent<ResetGameState>();
    // ResetGameState is handed the Settings screen, the wallpaper image and the full-screen
    // toggle, the things outside this screen that it works on. That is why the toggle has to be
    // built before this function is called.
    reset.setting = settings;
    reset.background = *parts.wallpaper;
    reset.fullscreenToggle = fullScreen;
    // Only the active scene's own default is used; every slot gets this scene's.
    reset.marrowgate = reset.thornlea = reset.room = parts.wallpaper->sprite;
    ui::Button& confirm = widgets::pill(screen, {.name = "Reset Everything",
                                                 .anchoredPosition = {0.0f, 0.0f},
                                                 .size = ui::Vec2{260.0f, 60.0f},
                                                 .text = "Reset everything",
                                                 .color = PhoneTheme::badge,
                                                 .fontSize = 22.0f,
                                                 .textColor = PhoneTheme::text});
    // The reset is bound first and the closing of the screen second. Only this confirmation screen
    // is switched off by the second listener.
    confirm.onClick.bind(reset, &ResetGameState::resetGameButton);
    confirm.onClick.bind(screen, [](engine::SceneObject& o) { o.setActive(false); });
    return screen;
}

}  // namespace

void buildSettings(PhoneParts& parts) {
    // The screen is entered in parts.apps under "settings", the key by which other code can find
    // it. All the components added below live on this one object, so they share its active state.
    engine::SceneObject& screen =
        widgets::screen(*parts.navigator, *parts.screens, "Settings Screen", "Settings");
    parts.apps["settings"] = &screen;
    engine::SceneObject& list = widgets::rowList(screen, "Options");

    auto& menu = screen.addComponent<SettingsMenu>();
    menu.canvas = *parts.canvas;
    menu.ourMixer = &parts.engine.service<engine::AudioSystem>().mixer();
    // One table row ties a slider to a member of SettingsMenu and to the method that handles its
    // changes, both as pointers to members. A further slider needs such a pair in SettingsMenu and
    // one more line in the table.
    struct SliderRow {
        const char* caption;
        engine::Ref<ui::Slider> SettingsMenu::*slider;
        void (SettingsMenu::*changed)();
        ui::SliderDirection direction;
    };
    // The stored UI scale gives the canvas a taller reference height, so smaller text: the
    // slider runs from right to left, and moving it right makes text bigger.
    const SliderRow sliders[] = {
        {"Master Volume", &SettingsMenu::masterVolumeSlider, &SettingsMenu::MasterVolumeChanged,
         ui::SliderDirection::LeftToRight},
        {"Music Volume", &SettingsMenu::musicVolumeSlider, &SettingsMenu::MusicVolumeChanged,
         ui::SliderDirection::LeftToRight},
        {"Effects Volume", &SettingsMenu::sfxVolumeSlider, &SettingsMenu::SfxVolumeChanged,
         ui::SliderDirection::LeftToRight},
        {"Text Size", &SettingsMenu::uiSlider, &SettingsMenu::UiScaleChanged,
         ui::SliderDirection::RightToLeft},
        {"Text Speed", &SettingsMenu::typeWriterSlider, &SettingsMenu::charSpeedChanged,
         ui::SliderDirection::LeftToRight},
    };
    for (const SliderRow& row : sliders) {
        ui::Slider& slider = sliderRow(list, row.caption, row.direction);
        // The member pointer selects the field to fill: for "Music Volume" this sets
        // menu.musicVolumeSlider, and the next line binds MusicVolumeChanged. The reference is set
        // first, so a handler can already read its slider.
        menu.*row.slider = slider;
        slider.onValueChanged.bind(menu, row.changed);
        if (row.direction == ui::SliderDirection::RightToLeft) {
            // A fill growing from the right would read as "less": the track shows a small and
            // a big letter at its ends instead.
            slider.object().findChild("Fill")->getComponent<ui::Image>()->color =
                PhoneTheme::raised;
            // Here `x` is anchor, pivot and selector in one: 0 puts the small letter 6 units in
            // from the left end, 1 puts the big one 6 units in from the right. Both go to sibling
            // index 2, not to the end, so the slider's children from that index on stay after
            // them.
            for (auto [caption, x, size] :
                 {std::tuple{"A", 0.0f, 14.0f}, std::tuple{"A", 1.0f, 22.0f}}) {
                ui::makeLabel(slider, {.name = x == 0.0f ? "Small" : "Big",
                                       .anchorMin = {x, 0.5f},
                                       .anchorMax = {x, 0.5f},
                                       .pivot = {x, 0.5f},
                                       .anchoredPosition = {x == 0.0f ? 6.0f : -6.0f, 0.0f},
                                       .size = ui::Vec2{24.0f, 24.0f},
                                       .text = caption,
                                       .fontSize = size,
                                       .color = PhoneTheme::mutedText,
                                       .raycastTarget = false})
                    .object()
                    .setSiblingIndex(2);
            }
        }
    }

    // SettingsMenu adds its own listener to the full-screen toggle at start; a second one
    // bound here would store every change twice and, at the first showing, switch a
    // maximized window to full screen before the screen's listeners are meant to run.
    engine::SceneObject* fullScreenRow = nullptr;
    // switchRow() fills fullScreenRow before it returns, so the dereference below is valid. The
    // menu is given the row and not just the toggle, so that hiding it takes the caption away too.
    ui::Toggle& fullScreen = switchRow(list, "Full Screen", &fullScreenRow);
    menu.fullscreenToggle = fullScreen;
    menu.fullScreenHideForAndroid = *fullScreenRow;

    ui::Toggle& superFast = switchRow(list, "Instant Text", nullptr);
    superFast.object().setTag("Superfast");
    // The same toggle is handed to two components, SettingsMenu and SuperFastToggle, so a change
    // to how it is built or named concerns both.
    menu.superFastToggle = superFast;
    screen.addComponent<SuperFastToggle>().superFastToogle = superFast;
    ui::Toggle& quickReplies = switchRow(list, "Quick Replies", nullptr);
    screen.addComponent<ForceResponseMenuToggle>().forceResponseMenuToggle = quickReplies;

    ui::RectTransform& languageRow = settingRow(list, "Language");
    // The scene's DialogueManager must exist before this runs, because the result of findFirst is
    // used unchecked. Only its file path is needed here, not a loaded story.
    std::vector<std::string> languages =
        storyLanguages(parts.engine.findFirst<engine::DialogueManager>()->storyFile);
    ui::Dropdown& dropdown = ui::makeDropdown(languageRow, {.name = "Language",
                                                            .anchorMin = {1.0f, 0.5f},
                                                            .anchorMax = {1.0f, 0.5f},
                                                            .anchoredPosition = rightOf(160.0f),
                                                            .size = ui::Vec2{160.0f, 44.0f},
                                                            .options = languages,
                                                            .fontSize = 20.0f});
    dropdown.object().getComponent<ui::Image>()->color = PhoneTheme::raised;
    ScenePictures::roundCorners(*dropdown.object().getComponent<ui::Image>(), 12.0f);
    // The caption label is a reference that may be unset, so it is tested before it is coloured.
    if (dropdown.captionText) {
        dropdown.captionText->color = PhoneTheme::text;
    }
    ui::Button& apply = actionRow(list, "Use This Language", PhoneTheme::accent);
    // The whole row of the apply button starts hidden and is given to Localization as its popout.
    // Choosing an entry in the dropdown does not change the language by itself: that happens on a
    // tap here, which then hides the row again.
    engine::SceneObject& applyRow = *apply.object().parent();
    applyRow.setActive(false);
    auto& localization = screen.addComponent<Localization>();
    localization._dropdown = dropdown;
    localization.translationPopout = applyRow;
    apply.onClick.bind(localization, &Localization::ChangeLanguage);
    apply.onClick.bind(applyRow, [](engine::SceneObject& o) { o.setActive(false); });

    ui::Button& store = actionRow(list, "Rate the Game", PhoneTheme::raised);
    // The link component sits on the button's own object, and its target comes from the scene's
    // data, so it must be set before the first tap.
    store.object().addComponent<LinkButton>().gameURL = parts.scene.store;
    store.onClick.bind(*store.object().getComponent<LinkButton>(), &LinkButton::openSteam);

    // The setup component has to exist first, because savePanel() and loadPanel() store their
    // panels in it. Both rows then get two listeners, the opening of the screen and after it the
    // setup method for that panel.
    auto& setup = screen.addComponent<SetupSaveLoadPanel>();
    engine::SceneObject& saveScreen = savePanel(parts, setup);
    engine::SceneObject& loadScreen = loadPanel(parts, setup);
    ui::Button& save = actionRow(list, "Save", PhoneTheme::raised);
    parts.navigator->bindOpen(save.onClick, saveScreen);
    save.onClick.bind(setup, &SetupSaveLoadPanel::setupSavePanel);
    ui::Button& load = actionRow(list, "Load", PhoneTheme::raised);
    parts.navigator->bindOpen(load.onClick, loadScreen);
    load.onClick.bind(setup, &SetupSaveLoadPanel::setupLoadPanel);

    ui::Button& quit = actionRow(list, "Save and Quit", PhoneTheme::raised);
    // QuitProgram is placed on the button it also refers to, and the tap starts its saving step
    // rather than ending the program directly.
    auto& quitter = quit.object().addComponent<QuitProgram>();
    quitter.quitbutton = quit.object();
    quit.onClick.bind(quitter, &QuitProgram::startSaving);

    // The confirmation comes before its row because bindOpen() needs a finished screen to open.
    engine::SceneObject& confirm = resetConfirmation(parts, screen, fullScreen);
    ui::Button& reset = actionRow(list, "Reset", PhoneTheme::badge);
    parts.navigator->bindOpen(reset.onClick, confirm);
}

}  // namespace content
