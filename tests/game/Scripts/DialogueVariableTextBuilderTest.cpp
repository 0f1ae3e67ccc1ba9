/*
 * Checks a component that turns a small expression into label text by picking out quoted literals
 * and Variable["..."] lookups and joining them in order. Anything between those tokens is dropped
 * instead of being treated as a syntax error. The card starts inactive, so shownFor() can set an
 * expression and call Refresh() directly without an enable getting in between, while the enable
 * test activates the card itself.
 */
#include "Scripts/DialogueVariableTextBuilder.h"

#include "PhoneScene.h"

namespace {

using engine::Ref;
using engine::SceneObject;
namespace ui = engine::ui;

class TextBuilderTest : public gametest::PhoneFixture {
protected:
    Ref<SceneObject> holder;
    Ref<ui::RichLabel> label;
    Ref<DialogueVariableTextBuilder> builder;

    TextBuilderTest() {
        buildPhone([this](engine::Engine&) {
            holder = ui::makePanel(*canvas, {.name = "Card", .active = false}).object();
            // The placeholder text makes a result of "" distinguishable from a label that was
            // never written.
            label = ui::makeRichLabel(*holder, {.name = "Text", .text = "authored"});
            builder = holder->addComponent<DialogueVariableTextBuilder>();
            builder->output = label;
        });
        frame();
        log().clear();
    }
    std::string shownFor(const std::string& expression) {
        builder->expression = expression;
        builder->Refresh();
        return label->text();
    }
};

// An unset variable reads as "nil", and numbers and booleans are written as "5", "2.5" and "True".
// Names are matched as they stand, so a leading blank inside the quotes leads to another, unset
// variable. Keyword case matters: for "variable" the lookup is not recognised and the quoted name
// is taken as a plain literal. In the "odd" case the quotes pair up from the left, giving the
// literals "odd Variable[" and "] + ", while MF.Name and tail fall outside and vanish.
TEST_F(TextBuilderTest, LiteralsAndLookupsAreJoinedAndEverythingElseIsDropped) {
    variables().setText("MF.Name", "Mia");
    variables().setText("MF.With blank", "inner");
    variables().setText("MF.Ime", "Đorđe");
    variables().setNumber("MF.Count", 5);
    variables().setNumber("MF.Half", 2.5);
    variables().setBoolean("MF.Flag", true);
    struct Case {
        const char* expression;
        const char* shown;
    };
    const Case cases[] = {
        {R"("Value: " + Variable["MF.Example"])", "Value: nil"},
        {R"("Hi " + Variable["MF.Name"] + "!")", "Hi Mia!"},
        {R"("a" "b")", "ab"},
        {R"("a" bare words "b")", "ab"},
        {R"("" + "x")", "x"},
        {"\"two\nlines\" + \"!\"", "two\nlines!"},
        {"Variable \t[ \"MF.Name\"\n ]", "Mia"},
        {R"(Variable["MF.With blank"])", "inner"},
        {R"(Variable[" MF.Name"])", "nil"},
        {R"(Variable[""] + "after")", "after"},
        {R"(variable["MF.Name"])", "MF.Name"},
        {R"(VARIABLE["MF.Name"])", "MF.Name"},
        {R"("odd Variable["MF.Name"] + "tail")", "odd Variable[] + "},
        {R"(Variable["MF.Count"] + "/" + Variable["MF.Half"] + " " + Variable["MF.Flag"])",
         "5/2.5 True"},
        {R"("Ćao " + Variable["MF.Ime"])", "Ćao Đorđe"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(shownFor(c.expression), c.shown) << c.expression;
    }
    // Dropped words, stray quotes and unset variables are all silent as long as one token was
    // found.
    EXPECT_TRUE(log().entries().empty());
}

TEST_F(TextBuilderTest, AnExpressionWithoutTokensWarnsAndEmptiesTheLabel) {
    EXPECT_EQ(shownFor("just words + more"), "");
    EXPECT_TRUE(log().contains(
        engine::LogLevel::Warning,
        "[DialogueVariableTextBuilder] Expression \"just words + more\" matched absolutely "
        "nothing - no quotes, no Variable[...], nothing. Go check the syntax."));
    log().clear();
    // The label is already empty from the first half, so it gets text again to prove that an empty
    // expression clears it too, this time without a warning.
    label->setText("authored");
    EXPECT_EQ(shownFor(""), "");
    EXPECT_TRUE(log().entries().empty());
}

TEST_F(TextBuilderTest, AMissingOutputIsReported) {
    builder->output = nullptr;
    builder->Refresh();
    EXPECT_TRUE(log().contains(engine::LogLevel::Warning,
                               "[DialogueVariableTextBuilder] No TMP output assigned, so this "
                               "beautiful string has nowhere to go."));
}

// No expression is set here, so the expected "Value: one" comes from the component's default. A
// changed variable shows up at the next enable, not at once, and with the flag off a re-enable
// leaves the old text.
TEST_F(TextBuilderTest, TheLabelFollowsTheVariablesAtEachEnableUnlessTurnedOff) {
    variables().setText("MF.Example", "one");
    holder->setActive(true);
    frame();
    EXPECT_EQ(label->text(), "Value: one");
    variables().setText("MF.Example", "two");
    EXPECT_EQ(label->text(), "Value: one");
    holder->setActive(false);
    holder->setActive(true);
    EXPECT_EQ(label->text(), "Value: two");

    builder->refreshOnEnable = false;
    variables().setText("MF.Example", "three");
    holder->setActive(false);
    holder->setActive(true);
    EXPECT_EQ(label->text(), "Value: two");
}

// A matcher that recurses for each character could run out of stack at 200000 characters.
TEST_F(TextBuilderTest, ALongLiteralIsRead) {
    const std::string body(200000, 'x');
    EXPECT_EQ(shownFor("\"" + body + "\""), body);
}

}  // namespace
