/*
 * Checks that a label takes its text from a text table in the current language and follows
 * language changes while its object is active.
 */
#include "engine/dialogue/LocalizeUI.h"

#include <optional>

#include <gtest/gtest.h>

#include "DialogueTestSupport.h"
#include "engine/ui/UiBuilder.h"

namespace engine::dialogue_test {
namespace {

using LocalizeUITest = DialogueFixture;

TEST_F(LocalizeUITest, TheLabelFollowsTheLanguageWhileEnabled) {
    ui::RichLabel& label = ui::makeRichLabel(ui::makeCanvas(engine), {.text = "?"});
    auto& localized = label.object().addComponent<LocalizeUI>();
    localized.textTable = "Settings";
    localized.setFieldName("Language");
    EXPECT_EQ(label.text(), "Language");

    manager.setLanguage("sr");
    EXPECT_EQ(label.text(), "Jezik");
    EXPECT_EQ(localized.tableText("Language"), "Jezik");
    EXPECT_EQ(localized.tableText("Missing"), std::nullopt);

    // An inactive label misses the change to English and keeps "Jezik"; becoming active again
    // makes it look up its text anew.
    label.object().setActive(false);
    manager.setLanguage("en");
    EXPECT_EQ(label.text(), "Jezik");
    label.object().setActive(true);
    EXPECT_EQ(label.text(), "Language");

    // A field the table lacks leaves the label's present text alone instead of clearing it.
    localized.setFieldName("Missing");
    EXPECT_EQ(label.text(), "Language");
}

}  // namespace
}  // namespace engine::dialogue_test
