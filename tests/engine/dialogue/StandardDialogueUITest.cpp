/*
 * Builds a small subtitle panel by hand and runs a conversation through it. Starting the
 * conversation shows the panel and the speaker, passing frames type out the line, and stopping
 * hides the panel again.
 */
#include "engine/dialogue/StandardDialogueUI.h"

#include <gtest/gtest.h>

#include "DialogueTestSupport.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/UiBuilder.h"

namespace engine::dialogue_test {
namespace {

using StandardDialogueUITest = DialogueFixture;

TEST_F(StandardDialogueUITest, TheSubtitlePanelShowsTheSpeakerAndTheLineAsItIsTyped) {
    ui::Canvas& canvas = ui::makeCanvas(engine);
    auto& standard = canvas.object().addComponent<StandardDialogueUI>();
    // The panel starts inactive, so finding it active later proves that the conversation opened
    // it.
    SceneObject& panel = ui::makePanel(canvas, {.name = "Subtitle", .active = false}).object();
    standard.subtitlePanel = panel;
    standard.speakerName.label = ui::makeLabel(panel, {.name = "Speaker"});
    standard.subtitleText.richLabel = ui::makeRichLabel(panel, {.name = "Line"});
    // At 4 characters a second, half a second reveals 0.5 * 4 = 2 characters, which is the "Hi"
    // expected below.
    manager.displaySettings.subtitleCharsPerSecond = 4;

    manager.startConversation("Ana", standard);
    EXPECT_TRUE(panel.activeSelf());
    EXPECT_EQ(standard.speakerName.text(), "Ana");
    EXPECT_EQ(standard.subtitleText.text(), "");
    run(0.5);
    EXPECT_EQ(standard.subtitleText.text(), "Hi");
    // No response menu in this scene: the choice is not shown, and the log says why.
    run(2.0);
    EXPECT_TRUE(engine.log().contains(LogLevel::Warning, "Responses not shown"));
    manager.stopConversation();
    EXPECT_FALSE(panel.activeSelf());
}

}  // namespace
}  // namespace engine::dialogue_test
