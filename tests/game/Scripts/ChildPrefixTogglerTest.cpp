/*
 * Checks a component that switches a page's children on or off from boolean story variables whose
 * names share a prefix. The page starts inactive, so the component does its first refreshes when
 * open() activates the page, after a test has set its variables and fields. A refresh goes through
 * the variables declared in the database, strips the prefix and applies the current value to
 * children whose name begins with the rest plus a separator. Values are not watched, so later
 * changes need another enable or a call to Refresh().
 */
#include "Scripts/ChildPrefixToggler.h"

#include "PhoneScene.h"

namespace {

using engine::Ref;
using engine::SceneObject;
using engine::VariableDefinition;
using engine::VariableType;
namespace ui = engine::ui;

class ChildPrefixTogglerTest : public gametest::PhoneFixture {
protected:
    Ref<SceneObject> page;
    Ref<ChildPrefixToggler> toggler;

    ChildPrefixTogglerTest() {
        buildPhone([this](engine::Engine&) {
            page = ui::makePanel(*canvas, {.name = "MomPage", .active = false}).object();
            for (const char* name : {"Mom.Post01", "Mom.Post02", "Dad.Post01", "Header"}) {
                ui::makePanel(*page, {.name = name});
            }
            ui::makePanel(*page, {.name = "MomPost05", .active = false});
            ui::makePanel(*page, {.name = "Other.Post01", .active = false});
            toggler = page->addComponent<ChildPrefixToggler>();
        });
        frame();
        // The list covers the edge cases: "mf.Other" differs from the prefix in case, and "MF."
        // has nothing after it. The order counts too, since a later variable overrides an earlier
        // one on a shared child.
        useVariables({"MF.Mom", "MF.Dad", "MF.MomPost", "mf.Other", "MF."});
        // Clearing here lets the tests count just the warnings that their own refreshes cause.
        log().clear();
    }

    /// A story whose database declares these boolean variables, all false at first.
    void useVariables(const std::vector<std::string>& names) {
        auto story = gametest::phoneStory();
        for (const auto& name : names) {
            story.variables.push_back(VariableDefinition{name, VariableType::Boolean, false});
        }
        runtime().setDatabase(std::move(story));
    }
    bool shown(const char* child) const { return page->findChild(child)->activeSelf(); }
    void open() {
        page->setActive(true);
        frame();
    }
};

// With the default separator, "MF.Mom" looks for names starting with "Mom.", which takes in
// "Mom.Post01" but not "MomPost05". The inactive "Other.Post01" would become visible if the
// lower-case variable were accepted, because its text "True" is set for that purpose.
TEST_F(ChildPrefixTogglerTest, EachFamilyVariableGovernsTheChildrenNamedAfterIt) {
    variables().setBoolean("MF.Mom", true);
    variables().setText("mf.Other", "True");
    open();
    EXPECT_TRUE(shown("Mom.Post01"));
    EXPECT_TRUE(shown("Mom.Post02"));
    EXPECT_FALSE(shown("MomPost05")) << "no separator after the group name: not governed";
    EXPECT_FALSE(shown("Dad.Post01"));
    EXPECT_TRUE(shown("Header"));
    EXPECT_FALSE(shown("Other.Post01")) << "a lower-case prefix is not of the family";
    // A variable that is only the prefix is skipped at each of the two first refreshes.
    const std::string skip =
        "[ChildPrefixToggler] Variable \"MF.\" is literally just the prefix with nothing left "
        "over. Skipping this useless variable.";
    EXPECT_TRUE(log().contains(engine::LogLevel::Warning, skip));
    EXPECT_EQ(log().count(engine::LogLevel::Warning), 2u);
}

TEST_F(ChildPrefixTogglerTest, TheCurrentValueDecidesAtEachEnable) {
    variables().setBoolean("MF.Dad", true);
    open();
    EXPECT_TRUE(shown("Dad.Post01"));
    // The declaration stays in the database, so the next refresh still visits this variable and
    // reads the absent value as false.
    variables().remove("MF.Dad");
    EXPECT_TRUE(shown("Dad.Post01")) << "nothing watches the variables";
    page->setActive(false);
    page->setActive(true);
    EXPECT_FALSE(shown("Dad.Post01"));
    variables().setBoolean("MF.Dad", true);
    toggler->Refresh();
    EXPECT_TRUE(shown("Dad.Post01"));
}

// Without a separator "MomPost05" matches both "Mom" and "MomPost". Both values are applied in
// database order, so the last matching one wins; swapping the declarations flips the result.
TEST_F(ChildPrefixTogglerTest, AnEmptySeparatorGovernsEveryNameThatStartsWithTheGroup) {
    toggler->nameSeparator = "";
    variables().setBoolean("MF.Mom", true);
    variables().setBoolean("MF.MomPost", false);
    open();
    EXPECT_TRUE(shown("Mom.Post01"));
    EXPECT_FALSE(shown("MomPost05")) << "MF.MomPost comes after MF.Mom and decides";

    useVariables({"MF.MomPost", "MF.Mom"});
    variables().setBoolean("MF.Mom", true);
    toggler->Refresh();
    EXPECT_TRUE(shown("MomPost05")) << "now MF.Mom comes last";
}

// "Dad.Post01" stays visible although its variable is false, which shows that the refresh stops
// before touching a child.
TEST_F(ChildPrefixTogglerTest, AnEmptyPrefixIsRefusedAndNothingChanges) {
    toggler->variablePrefix = "";
    open();
    EXPECT_TRUE(shown("Dad.Post01"));
    EXPECT_TRUE(log().contains(
        engine::LogLevel::Warning,
        "[ChildPrefixToggler] variablePrefix is empty, that's not a filter, that's anarchy. "
        "Set it in the Inspector."));
}

// With the flag off, the start still refreshes once. Toggling the page afterwards runs no second
// start, so the child keeps the state from the earlier true value.
TEST_F(ChildPrefixTogglerTest, WithoutRefreshOnEnableOnlyTheStartCounts) {
    toggler->refreshOnEnable = false;
    variables().setBoolean("MF.Dad", true);
    open();
    EXPECT_TRUE(shown("Dad.Post01"));
    variables().setBoolean("MF.Dad", false);
    page->setActive(false);
    page->setActive(true);
    EXPECT_TRUE(shown("Dad.Post01"));
}

class ChildPrefixTogglerAloneTest : public gametest::GameFixture {};

// The plain game fixture sets up no dialogue runtime. The component must then leave the children
// as authored and report a warning, not an error; the check pins just the tag at the front of the
// message.
TEST_F(ChildPrefixTogglerAloneTest, WithoutADialogueRuntimeNothingChanges) {
    Ref<SceneObject> page;
    scene("Bare", [&](engine::Engine& e) {
        page = e.createObject("Page");
        e.createObject("Mom.Post01", page.get());
        page->addComponent<ChildPrefixToggler>();
    });
    frame();
    EXPECT_TRUE(page->findChild("Mom.Post01")->activeSelf());
    ASSERT_FALSE(log().entries().empty());
    EXPECT_EQ(log().count(engine::LogLevel::Error), 0u);
    EXPECT_TRUE(log().contains(engine::LogLevel::Warning, "[ChildPrefixToggler] "));
}

}  // namespace
