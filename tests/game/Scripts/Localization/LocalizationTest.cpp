/*
 * Tests a language screen that works in two separate steps: picking a dropdown option stores its
 * index, while ChangeLanguage() applies the selected option to the dialogue runtime and the label.
 * build() sets up the dropdown, notice and label and runs a frame, so the component's first enable
 * has already happened when a test continues. reopen() switches the panel off and on to trigger
 * later enables, which behave differently because the component is listening by then.
 */
#include "Scripts/Localization/Localization.h"

#include "PhoneScene.h"
#include "Scripts/FlushedStore.h"
#include "engine/dialogue/LocalizeUI.h"

namespace {

using engine::Ref;
namespace ui = engine::ui;

/// A language dropdown with seven options (one more than can be stored), a hidden notice and
/// a localized label naming the current language, on a story in those languages.
class LocalizationTest : public gametest::PhoneFixture {
protected:
    Ref<engine::SceneObject> panel, notice;
    Ref<Localization> localization;
    Ref<ui::Dropdown> dropdown;
    Ref<ui::RichLabel> label;

    // shownIndex is what the dropdown shows before the component is enabled, which lets a test see
    // the selection being replaced.
    void build(int shownIndex = 0) {
        buildPhone([this, shownIndex](engine::Engine& e) {
            engine::StoryDatabase story = gametest::phoneStory();
            story.languages = {"en", "sr", "de", "fr", "it", "es", "pt"};
            engine::TextTable names{"Languages", {}};
            // Only "en" and "sr" have a field here; the test for missing fields depends on "de"
            // having none.
            names.fields["en"] = {"English", {{"sr", "Engleski"}}};
            names.fields["sr"] = {"Serbian", {{"sr", "Srpski"}}};
            story.textTables = {names};
            e.activeScene()
                .find("Dialogue Manager")
                ->getComponent<engine::DialogueManager>()
                ->setDatabase(story);

            panel = ui::makePanel(*canvas, {.name = "Language"}).object();
            dropdown = ui::makeDropdown(
                *panel, {.name = "Dropdown", .options = story.languages, .value = shownIndex});
            notice =
                ui::makePanel(*canvas, {.name = "Translation Notice", .active = false}).object();
            label = ui::makeRichLabel(*panel, {.name = "Language Name"});
            auto& localized = label->object().addComponent<engine::LocalizeUI>();
            localized.textTable = "Languages";
            localized.fieldName = "en";
            localization = panel->addComponent<Localization>();
            localization->_dropdown = dropdown;
            localization->translationPopout = notice;
            localization->localizeUI = Ref<engine::LocalizeUI>(localized);
        });
        frame();
    }
    void reopen() {
        panel->setActive(false);
        panel->setActive(true);
    }
};

TEST_F(LocalizationTest, WithoutAStoredIndexEveryEnableSelectsTheFirstOption) {
    build(2);
    EXPECT_EQ(dropdown->value(), 0);
    EXPECT_EQ(dropdown->captionText->text(), "en");
    EXPECT_FALSE(store().hasKey("local")) << "no listener at the first enable";
    EXPECT_FALSE(notice->activeSelf());

    // Changed without notifying, so nothing is stored yet and the key found below must come from
    // the enable.
    dropdown->setValueWithoutNotify(2);
    reopen();
    EXPECT_EQ(dropdown->value(), 0);
    EXPECT_EQ(store().getInt("local", -1), 0) << "later enables store the selected index";
    EXPECT_TRUE(notice->activeSelf());
}

TEST_F(LocalizationTest, PickingAnOptionStoresItsIndexWithoutFlushingOrApplyingIt) {
    build();
    struct Case {
        int picked;
        int stored;  // -1: no key
        bool notice;
    };
    // The order matters: picking 6 is refused, so the 5 stored by the case before it is still
    // there, and the last case leaves 0 stored.
    const Case cases[] = {{3, 3, true}, {5, 5, true}, {6, 5, false}, {0, 0, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.picked);
        // Hidden again so that each case shows whether its own pick opened the notice.
        notice->setActive(false);
        dropdown->setValue(c.picked);
        EXPECT_EQ(store().getInt("local", -1), c.stored);
        EXPECT_EQ(notice->activeSelf(), c.notice);
        EXPECT_EQ(runtime().language(), "en");
    }
    // The picks so far live in the running store only; none has been flushed.
    EXPECT_FALSE(gametest::FlushedStore(store()).store.hasKey("local"));

    // Option 6 cannot be stored, so the 0 from the last case is still the stored index and
    // reopening goes back to it.
    dropdown->setValue(6);
    reopen();
    EXPECT_EQ(dropdown->value(), 0) << "the stored index is selected again";
}

TEST_F(LocalizationTest, IndicesOutsideTheStorableRangeAreIgnored) {
    build();
    // Indices 0 to 5 can be stored. 6 is the first one refused although the dropdown has such an
    // option.
    for (int index : {-1, 6, 42}) {
        SCOPED_TRACE(index);
        localization->savingIndex(index);
        EXPECT_FALSE(store().hasKey("local"));
        EXPECT_FALSE(notice->activeSelf());
    }
}

TEST_F(LocalizationTest, ChangeLanguageAppliesTheSelectedOptionAndRelabels) {
    store().setInt("local", 4);
    build();
    ASSERT_EQ(dropdown->value(), 4);
    // A notifying change would store 1 and break the check that the stored 4 survives.
    dropdown->setValueWithoutNotify(1);
    localization->ChangeLanguage();
    EXPECT_EQ(runtime().language(), "sr");
    EXPECT_EQ(localization->localizeUI->fieldName, "sr");
    // Option 1 is "sr", which becomes both the language and the field name; field "sr" in language
    // "sr" reads "Srpski".
    EXPECT_EQ(label->text(), "Srpski");
    EXPECT_EQ(store().getInt("local"), 4) << "the stored index is not touched";
}

TEST_F(LocalizationTest, ChangeLanguageWarnsAboutWhatIsMissing) {
    build();
    dropdown->setValueWithoutNotify(2);
    localization->ChangeLanguage();
    // The language is applied even though the label has no matching text.
    EXPECT_EQ(runtime().language(), "de");
    EXPECT_TRUE(log().contains(engine::LogLevel::Warning,
                               "[Localization] text table 'Languages' has no field 'de'"));

    localization->localizeUI = nullptr;
    dropdown->setValueWithoutNotify(0);
    localization->ChangeLanguage();
    EXPECT_EQ(runtime().language(), "en");
    EXPECT_TRUE(log().contains(engine::LogLevel::Warning, "no localized label is set"));

    // The dropdown value stays 0 while its list is empty, so even the first index is out of range.
    dropdown->options.clear();
    localization->ChangeLanguage();
    EXPECT_TRUE(log().contains(engine::LogLevel::Warning, "the dropdown has no option 0"));
    EXPECT_EQ(log().count(engine::LogLevel::Error), 0u);
}

// Each missing reference costs a warning at most: storing still works without a notice, and
// ChangeLanguage() without a dropdown logs no error.
TEST_F(LocalizationTest, WithoutReferencesNothingFailsAndTheIndexIsStillStored) {
    buildPhone([this](engine::Engine&) {
        localization =
            ui::makePanel(*canvas, {.name = "Language"}).object().addComponent<Localization>();
    });
    frame();
    EXPECT_TRUE(log().contains(engine::LogLevel::Warning, "no language dropdown is set"));
    localization->savingIndex(2);
    EXPECT_EQ(store().getInt("local", -1), 2);
    EXPECT_TRUE(log().contains(engine::LogLevel::Warning, "no translation notice is set"));
    localization->ChangeLanguage();
    EXPECT_EQ(log().count(engine::LogLevel::Error), 0u);
}

}  // namespace
