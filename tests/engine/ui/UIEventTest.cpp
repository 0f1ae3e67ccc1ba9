/*
 * Checks the two kinds of listener an event keeps: those bound to a scene object, which run first
 * and are carried over to copies, and those added from code, which run afterwards and belong to
 * one event instance. Listeners write to a shared journal, so comparing it shows both who ran and
 * in what order.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/ui/UIEvent.h"

namespace engine::ui {
namespace {

using Journal = std::vector<std::string>;

/// A component that a scene binds events to.
struct Target : Component {
    PHONESTORY_COMPONENT(Target)
public:
    Journal* journal = nullptr;
    void hit(int v) { journal->push_back(object().name() + ".hit " + std::to_string(v)); }
    void ping() { journal->push_back(object().name() + ".ping"); }
};

/// A component that owns an event, as a control would.
struct Holder : Component {
    PHONESTORY_COMPONENT(Holder)
public:
    UIEvent<int> changed;
};

struct UIEventTest : ::testing::Test {
    Journal journal;  // before the engine, which may still run hooks at teardown
    Engine engine;
    Target& target(const std::string& name, SceneObject* parent = nullptr) {
        auto& t = engine.createObject(name, parent).addComponent<Target>();
        t.journal = &journal;
        return t;
    }
};

// The first code listener is added before any binding and still runs after all three. Within each
// kind the order is the order of adding.
TEST_F(UIEventTest, SceneBoundRunFirstThenCodeAddedInOrder) {
    UIEvent<int> e;
    auto& a = target("A");
    auto& b = target("B");
    e.addListener([&](int v) { journal.push_back("code1 " + std::to_string(v)); });
    e.bind(a, &Target::hit);
    e.addListener([&](int v) { journal.push_back("code2 " + std::to_string(v)); });
    e.bind(b, &Target::ping);  // a method without the event's argument
    e.bind(a, [](Target& t, int v) { t.hit(v * 10); });
    e.invoke(4);
    EXPECT_EQ(journal, (Journal{"A.hit 4", "B.ping", "A.hit 40", "code1 4", "code2 4"}));
}

TEST_F(UIEventTest, RemoveAllListenersClearsOnlyCodeAdded) {
    UIEvent<> e;
    auto& a = target("A");
    e.bind(a, &Target::ping);
    const ListenerId id = e.addListener([&] { journal.push_back("code"); });
    e.addListener([&] { journal.push_back("other"); });
    EXPECT_TRUE(e.removeListener(id));
    EXPECT_FALSE(e.removeListener(id));
    e.invoke();
    e.removeAllListeners();
    e.invoke();
    // The first invoke gives "A.ping" and "other", as "code" was already removed; the second gives
    // only "A.ping", because clearing leaves the binding.
    EXPECT_EQ(journal, (Journal{"A.ping", "other", "A.ping"}));
    EXPECT_EQ(e.listenerCount(), 0u);
    EXPECT_EQ(e.sceneListenerCount(), 1u);
}

TEST_F(UIEventTest, ChangesDuringInvokeTakeEffectSafely) {
    UIEvent<> e;
    // Declared ahead because the first listener captures it by reference, and its value is known
    // only once the second has been added.
    ListenerId second = 0;
    e.addListener([&] {
        journal.push_back("first");
        e.removeListener(second);
        e.addListener([&] { journal.push_back("added"); });
    });
    second = e.addListener([&] { journal.push_back("second"); });
    // By now the second has been removed before its turn and "added" has joined the list. Clearing
    // here drops that one too, along with the listener that is running, so the next invoke writes
    // nothing.
    e.addListener([&] {
        journal.push_back("third");
        e.removeAllListeners();
    });
    e.invoke();
    EXPECT_EQ(journal, (Journal{"first", "third"}));
    e.invoke();
    EXPECT_EQ(journal, (Journal{"first", "third"})) << "everything was cleared by the third";
}

TEST_F(UIEventTest, ScopedConnectionsRemoveThemselves) {
    UIEvent<> e;
    {
        auto c = e.connect([&] { journal.push_back("scoped"); });
        e.invoke();
    }
    // The connection left scope with the block and took its listener along, so this invoke is
    // silent.
    e.invoke();
    EXPECT_EQ(journal, (Journal{"scoped"}));
}

TEST_F(UIEventTest, CopyOfATemplateRepointsSceneBindingsAndDropsCodeListeners) {
    auto& outside = target("Outside");
    auto& tmpl = engine.createObject("Row");
    auto& holder = tmpl.addComponent<Holder>();
    auto& inner = target("Inner", &tmpl);
    holder.changed.bind(inner, &Target::hit);
    holder.changed.bind(outside, &Target::hit);
    // The callback logs the object it is handed instead of capturing tmpl, so a copy's binding can
    // name the copy.
    holder.changed.bind(tmpl,
                        [this](SceneObject& o, int) { journal.push_back(o.name() + ".obj"); });
    holder.changed.addListener([&](int) { journal.push_back("code"); });

    auto& copy = engine.instantiate(tmpl, nullptr, std::string("Copy"));
    // Both inner objects have the same name after copying; renaming this one lets the journal tell
    // which was hit.
    copy.findChild("Inner")->setName("CopiedInner");
    copy.getComponent<Holder>()->changed.invoke(1);
    EXPECT_EQ(journal, (Journal{"CopiedInner.hit 1", "Outside.hit 1", "Copy.obj"}));
    EXPECT_EQ(copy.getComponent<Holder>()->changed.listenerCount(), 0u);
    auto targets = copy.getComponent<Holder>()->changed.sceneListenerTargets();
    // Targets inside the copied tree, its root included, are replaced by their counterparts, while
    // the outside one stays shared. Binding order is kept.
    EXPECT_EQ(targets,
              (std::vector<SceneObject*>{copy.findChild("CopiedInner"), &outside.object(), &copy}));

    journal.clear();
    holder.changed.invoke(2);
    EXPECT_EQ(journal, (Journal{"Inner.hit 2", "Outside.hit 2", "Row.obj", "code"}))
        << "the template keeps its own bindings and listeners";
}

TEST_F(UIEventTest, EventsMovedByAGrowingListKeepTheirListeners) {
    std::vector<UIEvent<>> rules(1);
    rules[0].addListener([&] { journal.push_back("rule 0"); });
    // Growing past the vector's capacity moves the events to new storage, and the listener must go
    // with its event.
    for (int i = 0; i < 20; ++i) {
        rules.emplace_back();
    }
    rules[0].invoke();
    EXPECT_EQ(journal, (Journal{"rule 0"}));
    UIEvent<> taken = std::move(rules[0]);
    rules[0].invoke();  // empty, still usable
    taken.invoke();
    EXPECT_EQ(journal, (Journal{"rule 0", "rule 0"}));
}

TEST_F(UIEventTest, DestroyedTargetsAreSkipped) {
    UIEvent<> e;
    auto& gone = target("Gone");
    auto& kept = target("Kept");
    e.bind(gone, &Target::ping);
    e.bind(kept, &Target::ping);
    gone.object().destroy();
    engine.step(0.016);
    // Nobody unbinds the destroyed target, so the event itself has to pass over it.
    e.invoke();
    EXPECT_EQ(journal, (Journal{"Kept.ping"}));
}

TEST_F(UIEventTest, AnEscapingErrorIsLoggedAndTheNextListenerRuns) {
    UIEvent<> e;
    auto& a = target("A");
    e.bind(a, [](Target&) { throw NullReferenceError("no chat"); });
    e.addListener([&] { journal.push_back("after"); });
    e.invoke();
    EXPECT_EQ(journal, (Journal{"after"}));
    EXPECT_TRUE(engine.log().contains(LogLevel::Error, "NullReferenceError: no chat"));
    // The log entry's context is the name of the object the failing listener was bound to.
    EXPECT_EQ(engine.log().entries().back().context, "A");
}

}  // namespace
}  // namespace engine::ui
