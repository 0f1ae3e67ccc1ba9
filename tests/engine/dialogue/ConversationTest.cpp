/*
 * Plays small stories through a DialogueManager and compares the calls its UI receives with an
 * expected journal. Starting a conversation runs the first entries inside the call; after that
 * frame() and run() move game time, and selectResponse() answers a menu. An entry waits out its
 * delay, runs its script, shows its line and reveals the text, then leads on to the next line, a
 * menu or the end. Further tests cover runaway content, UIs that stop or vanish in the middle of a
 * conversation, languages, alerts and the single running manager.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "DialogueTestSupport.h"
#include "engine/dialogue/Localization.h"
#include "engine/dialogue/LuaState.h"
#include "engine/dialogue/ScriptRunner.h"
#include "engine/dialogue/VariableTable.h"

namespace engine::dialogue_test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

using Conversation = DialogueFixture;

TEST_F(Conversation, WalksFromTheStartEntryToTheResponseMenuAndOn) {
    ASSERT_TRUE(manager.startConversation("Ana"));
    // The start entry has no text: its script runs and it leads on at once.
    EXPECT_THAT(ui.journal,
                ElementsAre("open Ana", "line Ana:0 ", "line Ana:1 Hi there", "reveal Ana:1 8"));
    EXPECT_EQ(variables().getNumber("Visits"), 1);

    frame();  // a whole line leads on at the next frame
    EXPECT_EQ(ui.journal.back(), "responses Sure!");
    ASSERT_NE(manager.activeConversation(), nullptr);
    EXPECT_EQ(manager.activeConversation()->state(), ConversationRunner::State::AwaitingResponse);

    ui.journal.clear();
    // Shows that offering a choice does not run its script; the flag is set once the choice is
    // taken.
    EXPECT_FALSE(variables().getBoolean("MF.Ana"));
    ASSERT_TRUE(ui.selectResponse(0));
    // The order matters: the menu goes away, the script of entry 2 raises its alert, and then the
    // line appears. The number at the end of the alert is its duration in seconds.
    EXPECT_THAT(ui.journal, ElementsAre("hide responses", "alert ZuRoze: Ana posted 2",
                                        "line Ana:2 Sure!", "reveal Ana:2 5"));
    EXPECT_TRUE(variables().getBoolean("MF.Ana"));

    // A link into another conversation, then a menu there.
    run(3.0);
    EXPECT_THAT(ui.lines("line"), ElementsAre("line Ana:2 Sure!", "line Ana:4 See you!",
                                              "line Ana:6 Call your mom.", "line Mom:1 Call me."));
    EXPECT_EQ(ui.journal.back(), "responses OK");
    ASSERT_TRUE(ui.selectResponse(0));
    frame();
    // No link of "OK" holds: the conversation ends.
    EXPECT_EQ(ui.journal.back(), "close");
    EXPECT_FALSE(manager.isConversationActive());
    EXPECT_FALSE(ui.hasConversation());
}

struct MenuCase {
    const char* name;
    double chapter;
    // When false, a lone choice is taken without showing a menu; two or more still bring one up.
    bool alwaysForceResponseMenu;
    /// What follows the line "Hi there" one frame later.
    const char* next;
};

class ResponseMenu : public DialogueFixture, public ::testing::WithParamInterface<MenuCase> {};

TEST_P(ResponseMenu, OffersOnlyChoicesWhoseConditionsHold) {
    const MenuCase& c = GetParam();
    // Set before the start so that the link conditions see it: chapter 1 leaves "Sure!" alone,
    // chapter 2 adds "Not today.".
    variables().setNumber("Chapter", c.chapter);
    manager.displaySettings.alwaysForceResponseMenu = c.alwaysForceResponseMenu;
    manager.startConversation("Ana");
    // Drops the opening lines, so the check sees just what the next frame brings.
    ui.journal.clear();
    frame();
    EXPECT_TRUE(ui.saw(c.next)) << ::testing::PrintToString(ui.journal);
}

INSTANTIATE_TEST_SUITE_P(
    Conversation, ResponseMenu,
    ::testing::Values(MenuCase{"SingleChoiceForced", 1, true, "responses Sure!"},
                      MenuCase{"SingleChoiceTakenAtOnce", 1, false, "line Ana:2 Sure!"},
                      MenuCase{"TwoChoicesForced", 2, true, "responses Sure!|Not today."},
                      MenuCase{"TwoChoicesAlwaysAMenu", 2, false, "responses Sure!|Not today."}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Conversation, ANonPlayerLineThatHoldsComesBeforeThePlayersChoices) {
    // From chapter 3 on the test story lets Mom:2 follow Mom:1. It wins over the player's "OK", so
    // no menu appears and the conversation ends after it.
    variables().setNumber("Chapter", 3);
    manager.startConversation("Mom");
    run(0.5);
    EXPECT_THAT(ui.lines("line"),
                ElementsAre("line Mom:0 ", "line Mom:1 Call me.", "line Mom:2 Chapter three!"));
    EXPECT_THAT(ui.lines("responses"), IsEmpty());
    EXPECT_EQ(ui.journal.back(), "close");
}

struct TypewriterCase {
    const char* name;
    double charsPerSecond;
    double seconds;
    // Number of characters last revealed; -1 is expected while nothing has been revealed.
    int revealed;
};

class Typewriter : public DialogueFixture, public ::testing::WithParamInterface<TypewriterCase> {};

TEST_P(Typewriter, RevealsNonPlayerLinesAtTheirSpeedInGameTime) {
    const TypewriterCase& c = GetParam();
    // Has to be set before the start, since an instant line is revealed within startConversation()
    // itself.
    manager.displaySettings.subtitleCharsPerSecond = c.charsPerSecond;
    manager.startConversation("Ana");  // "Hi there": 8 characters
    run(c.seconds);
    EXPECT_EQ(ui.revealed, c.revealed);
}

// The count is speed times seconds, cut to whole characters and to the length of the line: 4 per
// second for 0.5 s gives 2, and 80 for 0.1 s gives 8. Speeds of 999 and above, zero and negative
// ones show the whole line with no time passed.
INSTANTIATE_TEST_SUITE_P(Conversation, Typewriter,
                         ::testing::Values(TypewriterCase{"NothingAtFirst", 4, 0, -1},
                                           TypewriterCase{"HalfASecond", 4, 0.5, 2},
                                           TypewriterCase{"OneSecond", 4, 1.0, 4},
                                           TypewriterCase{"WholeAfterTwoSeconds", 4, 2.1, 8},
                                           TypewriterCase{"Fast", 80, 0.1, 8},
                                           TypewriterCase{"SuperFast", 999, 0, 8},
                                           TypewriterCase{"AboveSuperFast", 5000, 0, 8},
                                           TypewriterCase{"ZeroIsInstant", 0, 0, 8},
                                           TypewriterCase{"NegativeIsInstant", -5, 0, 8}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Conversation, PlayerLinesUseThePlayerSpeedAndAPausedGameHoldsTheTypewriter) {
    manager.displaySettings.playerSubtitleCharsPerSecond = 4;
    manager.startConversation("Ana");
    frame();
    ui.selectResponse(0);  // "Sure!": 5 characters at 4 per second
    // The line is last in the journal, with no reveal behind it: at this speed the text does not
    // appear at once.
    EXPECT_EQ(ui.journal.back(), "line Ana:2 Sure!");
    run(0.5);
    EXPECT_EQ(ui.revealed, 2);
    engine.setTimeScale(0);
    // Time scale 0 stops game time, so these two seconds add no characters.
    run(2.0);
    EXPECT_EQ(ui.revealed, 2);
    engine.setTimeScale(1);
    // Together with the first 0.5 s this makes 1.3 s of game time, enough for 5 characters, which
    // need 1.25 s.
    run(0.8);
    EXPECT_EQ(ui.revealed, 5);
}

TEST_F(Conversation, AnEntryShowsAfterItsDelayOfGameTime) {
    manager.startConversation("Ana");
    frame();
    ui.selectResponse(0);
    frame();  // leads on to "See you!", which waits 1.5 s
    EXPECT_EQ(manager.activeConversation()->state(), ConversationRunner::State::Delaying);
    engine.setTimeScale(0);
    // Twice the delay passes, but with game time frozen it does not count. The 1.4 s and 0.1 s
    // that follow add up to the full 1.5 s.
    run(3.0);
    engine.setTimeScale(1);
    run(1.4);
    EXPECT_FALSE(ui.saw("line Ana:4 See you!"));
    run(0.1);
    EXPECT_TRUE(ui.saw("line Ana:4 See you!"));
}

TEST_F(Conversation, ARunawayScriptIsStoppedAndTheConversationGoesOn) {
    // Lowered before the start, because the script of entry 0 runs inside startConversation().
    manager.lua().setInstructionLimit(10'000);
    manager.startConversation("Runaway");
    EXPECT_TRUE(engine.log().contains(LogLevel::Error, "conversation 'Runaway' entry 0"));
    // The failed script costs the entry its effects but not its line, and the conversation still
    // leads on to entry 1.
    EXPECT_TRUE(ui.saw("line Runaway:0 Hmm"));
    frame();
    EXPECT_TRUE(ui.saw("line Runaway:1 Still here"));
}

TEST_F(Conversation, ALoopOfEntriesWithoutTextIsStopped) {
    // Entries without text lead on at once, so a loop of them would not return to the frame loop.
    // It has to be broken inside this call, which is why the test runs no frame.
    manager.startConversation("Spin");
    EXPECT_TRUE(engine.log().contains(LogLevel::Error, "Conversation 'Spin' stopped"));
    EXPECT_EQ(engine.log().entries().back().context, "DialogueManager on 'Dialogue Manager'");
    EXPECT_FALSE(manager.isConversationActive());
    EXPECT_EQ(ui.journal.back(), "close");
}

TEST_F(Conversation, AnUnknownTitleStartsNothing) {
    EXPECT_FALSE(manager.startConversation("Nobody"));
    EXPECT_TRUE(engine.log().contains(LogLevel::Warning, "'Nobody'"));
    // The title is looked up before the UI is touched, so a failed start does not even open it.
    EXPECT_THAT(ui.journal, IsEmpty());
    EXPECT_FALSE(manager.isConversationActive());
}

TEST_F(Conversation, StoppingHidesTheMenuAndClosesTheUI) {
    manager.startConversation("Ana");
    frame();
    ui.journal.clear();
    manager.stopConversation();
    EXPECT_THAT(ui.journal, ElementsAre("hide responses", "close"));
    EXPECT_FALSE(manager.isConversationActive());
    // The menu is gone and no runner is left to take the answer; the late click is refused with a
    // warning instead of failing.
    EXPECT_FALSE(ui.selectResponse(0));
    EXPECT_TRUE(engine.log().contains(LogLevel::Warning, "no conversation runs here"));
    manager.stopConversation();  // nothing runs: nothing happens
    EXPECT_EQ(ui.journal.size(), 2u);
}

TEST_F(Conversation, StartingInAUIThatShowsAnotherConversationStopsThatOne) {
    manager.startConversation("Ana");
    // A UI shows one conversation at a time, so Ana's is closed and one runner, Mom's, remains.
    manager.startConversation("Mom");
    EXPECT_THAT(ui.lines("open"), ElementsAre("open Ana", "open Mom"));
    EXPECT_TRUE(ui.saw("close"));
    ASSERT_EQ(manager.conversations().size(), 1u);
    EXPECT_EQ(manager.activeConversation()->title(), "Mom");
    manager.stopAllConversations();
    EXPECT_FALSE(manager.isConversationActive());
}

TEST_F(Conversation, ResumingLeadsOnAfterTheEntryWithoutRunningItsScriptAgain) {
    // Entry 2 counts as already shown: its line does not return and MF.Ana stays false. The runner
    // goes straight to entry 4 and its 1.5 s delay.
    ASSERT_TRUE(manager.resumeConversation("Ana", 2, ui));
    EXPECT_EQ(ui.journal.front(), "open Ana resumed");
    EXPECT_FALSE(ui.saw("line Ana:2 Sure!"));
    EXPECT_FALSE(variables().getBoolean("MF.Ana"));
    run(1.5);
    EXPECT_TRUE(ui.saw("line Ana:4 See you!"));
    // Entry 99 does not exist, so there is nothing to lead on from and the call reports failure.
    EXPECT_FALSE(manager.resumeConversation("Ana", 99, ui));
}

// A UI that stops its conversation from inside the runtime's call.
class StoppingUI : public RecordingUI {
    PHONESTORY_COMPONENT(StoppingUI)
public:
    void showSubtitle(const Subtitle& line) override {
        RecordingUI::showSubtitle(line);
        if (line.text == "Hi there") {
            // Ends the conversation while its runner is still in the middle of showing this line.
            DialogueManager::instance().stopConversation();
        }
    }
};

TEST_F(Conversation, AUIMayStopItsConversationFromInsideACall) {
    auto& stopping = engine.createObject("Stopping UI").addComponent<StoppingUI>();
    manager.startConversation("Ana", stopping);
    // "close" follows the line directly. Once showSubtitle() returns, the runner has to notice
    // that it was stopped and leave out the reveal.
    EXPECT_THAT(stopping.journal,
                ElementsAre("open Ana", "line Ana:0 ", "line Ana:1 Hi there", "close"));
    run(0.5);
    EXPECT_EQ(stopping.journal.size(), 4u);
}

TEST_F(Conversation, ADestroyedUIEndsItsConversation) {
    manager.startConversation("Ana");
    ui.object().destroy();
    // Frames go on after the UI is gone; the runner must end without calling into the destroyed
    // component.
    run(0.5);
    EXPECT_FALSE(manager.isConversationActive());
}

TEST_F(Conversation, LinesComeInTheCurrentLanguage) {
    std::vector<std::string> changes;
    // The connection is kept in a variable because the listener is dropped when its Connection is
    // destroyed.
    Connection c = manager.languageChanged().connect(
        [&](const std::string& code) { changes.push_back(code); });
    manager.setLanguage("sr");
    // Setting the same language again is no change, so listeners hear "sr" once.
    manager.setLanguage("sr");
    EXPECT_THAT(changes, ElementsAre("sr"));
    manager.startConversation("Ana");
    EXPECT_TRUE(ui.saw("line Ana:1 Zdravo"));
    // A new database keeps a language it lists.
    manager.setDatabase(smallStory());
    EXPECT_EQ(manager.language(), "sr");
}

TEST_F(Conversation, AlertsFromScriptsGoToTheCurrentUIForAtLeastTheMinimumDuration) {
    manager.displaySettings.minAlertSeconds = 5;
    manager.displaySettings.alertCharsPerSecond = 2;
    // Five characters at 2 per second would take 2.5 s, so the minimum of 5 applies. "Twelve
    // chars" needs 6 s and exceeds it.
    EXPECT_DOUBLE_EQ(manager.alertSeconds("Short"), 5.0);
    EXPECT_DOUBLE_EQ(manager.alertSeconds("Twelve chars"), 6.0);
    // Markup is not counted: with its tags the text has 11 characters and would last 5.5 s, while
    // "Bold" alone falls under the minimum.
    EXPECT_DOUBLE_EQ(manager.alertSeconds("<b>Bold</b>"), 5.0);
    manager.scripts().runScript(R"(ShowAlert("Mom: call me"))");
    EXPECT_EQ(ui.journal.back(), "alert Mom: call me 6");
    manager.hideAlert();
    EXPECT_EQ(ui.journal.back(), "hide alert");
}

TEST_F(Conversation, ResetDatabaseBringsBackTheInitialValues) {
    variables().setNumber("Chapter", 7);
    variables().setText("Extra", "x");
    // Restores changed variables and also removes those the database does not define.
    manager.resetDatabase();
    EXPECT_EQ(variables().getNumber("Chapter"), 1);
    EXPECT_FALSE(variables().exists("Extra"));
}

TEST(DialogueManagerInstance, OneRuntimePerRunAndAnErrorWhenNoneRuns) {
    Engine engine;
    EXPECT_FALSE(DialogueManager::hasInstance());
    EXPECT_THROW(DialogueManager::instance(), NullReferenceError);

    SceneObject& first = engine.createObject("First");
    auto& manager = first.addComponent<DialogueManager>();
    auto& second = engine.createObject("Second").addComponent<DialogueManager>();
    EXPECT_EQ(&DialogueManager::instance(), &manager);
    EXPECT_TRUE(engine.log().contains(LogLevel::Warning, "stays idle"));

    first.destroy();
    engine.step(0.1);
    // The second manager still exists but does not take over when the first one goes.
    EXPECT_FALSE(DialogueManager::hasInstance());
    (void)second;
}

TEST(DialogueManagerInstance, ABrokenStoryFileLeavesAnEmptyDatabase) {
    Engine engine;
    SceneObject& object = engine.createObject("Dialogue");
    // Kept inactive so that storyFile is set before the manager starts and loads it; activation
    // below triggers the load.
    object.setActive(false);
    auto& manager = object.addComponent<DialogueManager>();
    manager.storyFile = "/nonexistent/story.json";
    object.setActive(true);
    EXPECT_TRUE(engine.log().contains(LogLevel::Error, "was not loaded"));
    // A failed load is logged rather than thrown, and the manager stays usable with no
    // conversations to start.
    EXPECT_TRUE(manager.database().conversations.empty());
    EXPECT_FALSE(manager.startConversation("Ana"));
}

}  // namespace
}  // namespace engine::dialogue_test
