/*
 * Pins down when component hooks run: at scene loads, on activation and enabling, within a frame,
 * at focus, pause and quit, and when a hook or listener throws. Most tests attach Recorder
 * components that write "name.hook" entries into a shared journal, clear it after the setup and
 * compare the exact order that follows. The rest look at the scene tree, at searches by tag or
 * type, and at values that live as long as one engine run.
 */
#include <stdexcept>

#include <gtest/gtest.h>

#include "Recorder.h"
#include "engine/core/ProcessWide.h"

namespace engine {
namespace {

using testing::Recorder;
using Journal = std::vector<std::string>;

TEST(Lifecycle, SceneLoadCreatesAndEnablesEverythingBeforeAnyStart) {
    Journal j;  // outlives the engine, whose teardown still runs hooks
    Engine e;
    e.registerScene("Main", [&](Engine& eng) {
        auto& a = eng.createObject("A");
        a.addComponent<Recorder>(&j, "a");
        auto& b = eng.createObject("B", &a);
        b.addComponent<Recorder>(&j, "b");
        // Components are already attached here, yet their creation hooks wait until the builder
        // returns, so a builder can still set fields those hooks read.
        EXPECT_TRUE(j.empty()) << "no hook may run while the builder sets fields";
    });
    // Called outside a frame, so the load is done when the call returns.
    e.loadScene("Main");
    // Each component is created and enabled before the next one is created; creation is not a
    // separate pass over the scene.
    EXPECT_EQ(j, (Journal{"a.create", "a.enable", "b.create", "b.enable"}));
    j.clear();
    e.step(0.016);
    // Starting is a pass of its own: "b" has started before "a" gets its first update.
    EXPECT_EQ(j, (Journal{"a.start", "b.start", "a.update", "b.update"}));
    EXPECT_EQ(e.activeScene().name(), "Main");
}

// The child itself stays active; its inactive parent alone holds back creation, even across a
// whole frame.
TEST(Lifecycle, CreationIsDeferredWhileInactiveAndRunsBeforeFirstEnable) {
    Journal j;  // outlives the engine, whose teardown still runs hooks
    Engine e;
    auto& parent = e.createObject("Parent");
    parent.setActive(false);
    auto& child = e.createObject("Child", &parent);
    child.addComponent<Recorder>(&j, "c");
    e.step(0.016);
    EXPECT_TRUE(j.empty());
    parent.setActive(true);  // hooks run inside the call
    EXPECT_EQ(j, (Journal{"c.create", "c.enable"}));
}

// Creation depends only on the object being active, while enabling also needs the component's own
// flag.
TEST(Lifecycle, CreationRunsForDisabledComponentButEnableWaits) {
    Journal j;  // outlives the engine, whose teardown still runs hooks
    Engine e;
    auto& o = e.createObject("O");
    o.setActive(false);
    auto& r = o.addComponent<Recorder>(&j, "r");
    r.setEnabled(false);
    o.setActive(true);
    EXPECT_EQ(j, (Journal{"r.create"}));
    r.setEnabled(true);
    EXPECT_EQ(j, (Journal{"r.create", "r.enable"}));
}

// The first enable comes before start, so a listener that subscribes in onStart hears only later
// enables.
TEST(Lifecycle, ListenerAddedAtStartMissesTheFirstEnable) {
    Journal j;  // outlives the engine, whose teardown still runs hooks
    Engine e;
    auto& o = e.createObject("O");
    auto& r = o.addComponent<Recorder>(&j, "r");
    e.step(0.016);
    EXPECT_EQ(j, (Journal{"r.create", "r.enable", "r.start", "r.update"}));
    j.clear();
    r.setEnabled(false);
    r.setEnabled(true);
    e.step(0.016);
    EXPECT_EQ(j, (Journal{"r.disable", "r.enable", "r.update"})) << "start runs only once";
}

// Follows one tree through deactivation, focus loss, pause and quit; "a" and "b" stay silent once
// their root is off.
TEST(Lifecycle, DeactivatingAParentDisablesTheSubtreeAndFocusReachesOnlyLiveOnes) {
    Journal j;  // outlives the engine, whose teardown still runs hooks
    Engine e;
    auto& a = e.createObject("A");
    a.addComponent<Recorder>(&j, "a");
    auto& b = e.createObject("B", &a);
    b.addComponent<Recorder>(&j, "b");
    auto& other = e.createObject("Other");
    other.addComponent<Recorder>(&j, "o");
    e.step(0.016);
    j.clear();
    a.setActive(false);
    EXPECT_EQ(j, (Journal{"a.disable", "b.disable"}));
    EXPECT_FALSE(b.activeInHierarchy());
    // Deactivating the parent leaves the child's own flag alone, so only activeInHierarchy turns
    // false.
    EXPECT_TRUE(b.activeSelf());
    j.clear();
    e.setFocus(false);
    e.setPause(true);
    e.step(0.016);
    // A paused engine that is stepped still updates its components.
    EXPECT_EQ(j, (Journal{"o.blur", "o.pause", "o.update"}));
    EXPECT_FALSE(e.application().focused());
    j.clear();
    // Registered first on purpose: its exception must not keep the listener after it from running.
    auto failing = e.onQuitting([] { throw std::runtime_error("quit broke"); });
    auto last = e.onQuitting([&j] { j.push_back("quitting"); });
    e.broadcastQuit();
    EXPECT_EQ(j, (Journal{"o.quit", "quitting"})) << "quit listeners come after every onQuit";
    EXPECT_TRUE(e.log().contains(LogLevel::Error, "quit broke"));
}

// "Bad" is created first, so its throwing update comes before "Good" is updated in the same frame.
TEST(Lifecycle, HookExceptionIsLoggedWithContextAndTheFrameGoesOn) {
    struct Thrower : Component {
        PHONESTORY_COMPONENT(Thrower)
    public:
        void onUpdate() override { throw std::runtime_error("boom"); }
    };
    Journal j;  // outlives the engine, whose teardown still runs hooks
    Engine e;
    e.createObject("Bad").addComponent<Thrower>();
    e.createObject("Good").addComponent<Recorder>(&j, "g");
    e.step(0.016);
    EXPECT_TRUE(e.log().contains(LogLevel::Error, "boom"));
    // The context names the component type and its object. Reading back() relies on nothing being
    // logged after the exception.
    EXPECT_EQ(e.log().entries().back().context, "Thrower on 'Bad'");
    // Searches the journal, since creation, enable and start entries precede the update.
    EXPECT_NE(std::find(j.begin(), j.end(), "g.update"), j.end());
}

TEST(Lifecycle, MissingReferenceThrowsNullReferenceErrorIntoTheLog) {
    struct User : Component {
        PHONESTORY_COMPONENT(User)
    public:
        Ref<SceneObject> target;
        // `target` is never assigned, so the access throws inside the hook; the engine catches it
        // and step() returns normally.
        void onStart() override { target->setActive(false); }
    };
    Engine e;
    e.createObject("U").addComponent<User>();
    e.step(0.016);
    EXPECT_TRUE(e.log().contains(LogLevel::Error, "NullReferenceError"));
}

TEST(Lifecycle, ChildrenChangedAndSiblingOrder) {
    Journal j;  // outlives the engine, whose teardown still runs hooks
    Engine e;
    auto& p = e.createObject("P");
    p.addComponent<Recorder>(&j, "p");
    auto& x = e.createObject("X", &p);
    auto& y = e.createObject("Y", &p);
    auto& z = e.createObject("Z", &p);
    // The parent is told once for each child created under it.
    EXPECT_EQ(std::count(j.begin(), j.end(), "p.children"), 3);
    // The order goes from X, Y, Z to Z, X, Y, which puts X at index 1.
    z.setSiblingIndex(0);
    EXPECT_EQ(&p.child(0), &z);
    EXPECT_EQ(x.siblingIndex(), 1);
    // Now Y, Z, X.
    y.setAsFirstSibling();
    EXPECT_EQ(p.child(0).name(), "Y");
    EXPECT_EQ(p.findChild("X"), &x);
    auto& deep = e.createObject("Deep", &x);
    EXPECT_EQ(e.activeScene().find("P/X/Deep"), &deep);
    EXPECT_EQ(deep.path(), "P/X/Deep");
    // A null parent makes the object a root, so its path shrinks from "P/X/Deep" to "Deep".
    deep.setParent(nullptr);
    EXPECT_EQ(deep.parent(), nullptr);
    EXPECT_EQ(e.activeScene().find("Deep"), &deep);
    // X is a child of P, so the move would close a loop; it is logged as an error, not thrown.
    p.setParent(&x);  // under its own child: refused
    EXPECT_TRUE(e.log().contains(LogLevel::Error, "under itself"));
}

// "A" has the tag and was created first, but is inactive, so the search passes it over. A search
// by type gives null until a match exists.
TEST(Lifecycle, FindByTagSeesOnlyActiveObjectsAndFindFirstByType) {
    Engine e;
    auto& a = e.createObject("A");
    a.setTag("Player");
    a.setActive(false);
    auto& b = e.createObject("B");
    b.setTag("Player");
    EXPECT_EQ(e.findWithTag("Player"), &b);
    EXPECT_EQ(e.findFirst<testing::Recorder>(), nullptr);
    auto& r = b.addComponent<testing::Recorder>();
    EXPECT_EQ(e.findFirst<testing::Recorder>(), &r);
}

TEST(Lifecycle, KeptObjectsSurviveSceneLoads) {
    Journal j;  // outlives the engine, whose teardown still runs hooks
    Engine e;
    Ref<SceneObject> kept, dropped;
    e.registerScene("First", [&](Engine& eng) {
        kept = eng.createObject("Kept");
        dropped = eng.createObject("Dropped");
        dropped->addComponent<Recorder>(&j, "d");
    });
    e.registerScene("Second", [](Engine& eng) { eng.createObject("New"); });
    e.loadScene("First");
    // Marked after the first load, so the flag has to count for an object already in the scene.
    kept->keepAcrossLoads();
    e.step(0.016);
    j.clear();
    e.loadScene("Second");
    // Only the dropped object is torn down, and its disable hook still runs before its destroy
    // hook.
    EXPECT_EQ(j, (Journal{"d.disable", "d.destroy"}));
    EXPECT_TRUE(kept);
    EXPECT_TRUE(dropped.isMissing());
    EXPECT_EQ(e.activeScene().name(), "Second");
    // A name that was never registered ends in a log entry, not an exception.
    e.loadScene("Nowhere");
    EXPECT_TRUE(e.log().contains(LogLevel::Error, "Nowhere"));
}

TEST(Lifecycle, SceneLoadRequestedInAFrameHappensAtItsEnd) {
    Engine e;
    std::vector<std::string> loaded;
    // Records each finished load by name, so the final check also shows that "Two" was loaded just
    // once.
    auto c = e.sceneLoaded().connect([&](const std::string& n) { loaded.push_back(n); });
    e.registerScene("One", [](Engine& eng) { eng.createObject("x"); });
    e.registerScene("Two", [](Engine& eng) { eng.createObject("y"); });
    e.loadScene("One");
    struct Loader : Component {
        PHONESTORY_COMPONENT(Loader)
    public:
        void onUpdate() override {
            // Inside a frame this only files a request: "x" of the old scene can still be found on
            // the next line.
            engine().loadScene("Two");
            sawOldScene = engine().activeScene().find("x") != nullptr;
        }
        bool sawOldScene = false;
    };
    auto& loader = e.createObject("Loader").addComponent<Loader>();
    // The loader must outlive the load of "Two", since its field is read through this reference
    // after the step.
    loader.object().keepAcrossLoads();
    e.step(0.016);
    EXPECT_TRUE(loader.sawOldScene);
    EXPECT_EQ(e.activeScene().name(), "Two");
    EXPECT_EQ(loaded, (std::vector<std::string>{"One", "Two"}));
}

TEST(Lifecycle, ProcessWideValuesReadFreshInANewEngineRun) {
    // Static, so the same variable spans both engines, and a leftover 5 would show up in the
    // second.
    static ProcessWide<int> counter;
    {
        Engine e;
        *counter = 5;
        EXPECT_EQ(*counter, 5);
        EXPECT_EQ(Engine::current(), &e);
    }
    // No engine is current between the runs.
    EXPECT_EQ(Engine::current(), nullptr);
    Engine e2;
    // The new engine sees the default value of an int, not the 5 stored during the first run.
    EXPECT_EQ(*counter, 0);
}

}  // namespace
}  // namespace engine

namespace engine {
namespace {

// Hooks here rearrange objects while the load is still going through them: one marks its object as
// kept, another leaves its parent. The objects that come next must get their creation hooks all
// the same.
TEST(Lifecycle, AnObjectKeptFromItsCreationHookDoesNotMakeTheLoadSkipTheNextOne) {
    // Filled in by the builder, so it may be read only after loadScene has run.
    testing::Recorder* later = nullptr;
    Engine e;
    e.registerScene("Main", [&](Engine& eng) {
        auto& keeper = eng.createObject("Keeper").addComponent<testing::Recorder>();
        keeper.whenCreated = [](testing::Recorder& r) { r.object().keepAcrossLoads(); };
        later = &eng.createObject("Later").addComponent<testing::Recorder>();
        auto& parent = eng.createObject("Parent");
        auto& mover = eng.createObject("Mover", &parent).addComponent<testing::Recorder>();
        // Leaves "Parent" during its own creation hook, while "Sibling", created after it, has yet
        // to be reached.
        mover.whenCreated = [](testing::Recorder& r) { r.object().setParent(nullptr); };
        eng.createObject("Sibling", &parent).addComponent<testing::Recorder>();
    });
    e.loadScene("Main");
    EXPECT_TRUE(later->created());
    EXPECT_TRUE(
        e.activeScene().find("Parent/Sibling")->getComponent<testing::Recorder>()->created());
}

TEST(Lifecycle, AFailingPhaseListenerIsLoggedAndTheFrameGoesOn) {
    Engine e;
    // Throws in the Input phase of both frames, which comes before updates, so a count of 2 proves
    // that the rest of each frame ran.
    auto c = e.onPhase(FramePhase::Input, [] { throw std::runtime_error("input broke"); });
    struct Counter : Component {
        PHONESTORY_COMPONENT(Counter)
    public:
        int updates = 0;
        void onUpdate() override { ++updates; }
    };
    auto& counter = e.createObject("C").addComponent<Counter>();
    e.step(0.016);
    e.step(0.016);
    EXPECT_EQ(counter.updates, 2);
    // The frame is closed properly despite the exception; an engine left inside a frame would put
    // off later scene loads.
    EXPECT_FALSE(e.inFrame());
    EXPECT_TRUE(e.log().contains(LogLevel::Error, "input broke"));
}

}  // namespace
}  // namespace engine
