/*
 * Checks how objects leave the engine and how they are copied. The destroy tests journal hooks
 * through Recorder components and step the engine frame by frame, since destruction is only
 * requested at first and carried out at the end of a frame. The copy tests instantiate templates
 * that carry a Linked component and compare where its references lead afterwards.
 */
#include <gtest/gtest.h>

#include "Recorder.h"
#include "engine/core/Engine.h"

namespace engine {
namespace {

using testing::Recorder;
using Journal = std::vector<std::string>;

TEST(Destroy, ObjectStaysUntilTheEndOfTheFrameThenItsReferencesAreMissing) {
    Journal j;  // outlives the engine, whose teardown still runs hooks
    Engine e;
    auto& parent = e.createObject("Parent");
    auto& child = e.createObject("Child", &parent);
    child.addComponent<Recorder>(&j, "c");
    Ref<SceneObject> ref(child);
    Ref<Recorder> comp(child.getComponent<Recorder>());
    // This frame uses up the recorder's start, so after the clear the journal holds only what the
    // killing frame adds.
    e.step(0.016);
    j.clear();

    struct Killer : Component {
        PHONESTORY_COMPONENT(Killer)
    public:
        Ref<SceneObject> victim;
        bool stillThere = false;
        void onUpdate() override {
            if (victim) {
                victim->destroy();
                // Read right after destroy(): the object still resolves and hangs under its
                // parent, and only the request is marked.
                stillThere = victim && victim->parent() != nullptr && victim->destroyRequested();
                victim.reset();
            }
        }
    };
    // Added after the recorder, so "c.update" is journaled before the victim is destroyed.
    auto& killer = e.createObject("Killer").addComponent<Killer>();
    killer.victim = ref;
    e.step(0.016);
    EXPECT_TRUE(killer.stillThere);
    EXPECT_TRUE(ref.isMissing());
    EXPECT_TRUE(comp.isMissing());
    EXPECT_EQ(parent.childCount(), 0u);
    EXPECT_EQ(j, (Journal{"c.update", "c.disable", "c.destroy"}))
        << "updated before the killer ran, then torn down at the end of the frame";
    // Access through a missing reference throws instead of touching the dead component.
    EXPECT_THROW(comp->onUpdate(), NullReferenceError);
}

// Both "a" and "d" are destroyed before their first frame: they get neither start nor update, but
// are still disabled and destroyed. "b" shares the object with "a" and runs as usual.
TEST(Destroy, ComponentAloneAndDestroyedObjectsDoNotStart) {
    Journal j;  // outlives the engine, whose teardown still runs hooks
    Engine e;
    auto& o = e.createObject("O");
    auto& a = o.addComponent<Recorder>(&j, "a");
    o.addComponent<Recorder>(&j, "b");
    a.destroy();
    auto& doomed = e.createObject("Doomed");
    doomed.addComponent<Recorder>(&j, "d");
    doomed.destroy();
    j.clear();
    e.step(0.016);
    EXPECT_EQ(j,
              (Journal{"b.start", "b.update", "d.disable", "d.destroy", "a.disable", "a.destroy"}))
        << "whole objects are torn down before single components";
    EXPECT_EQ(o.componentCount(), 1u);
}

// Carries each kind of field the copy tests look at: references into and out of the template, one
// to a component, a list of them and plain values.
struct Linked : Component {
    PHONESTORY_COMPONENT(Linked)
public:
    Ref<SceneObject> inside;
    Ref<SceneObject> outside;
    Ref<Linked> peer;
    std::vector<Ref<SceneObject>> list;
    int value = 0;
    std::string nameSeenAtCreate;
    // Keeps the name as the creation hook sees it, which shows whether the copy was named before
    // its hooks ran.
    void onCreate() override { nameSeenAtCreate = object().name(); }
};

TEST(Copy, ReferencesInsideTheTemplatePointIntoTheCopy) {
    Engine e;
    auto& outside = e.createObject("Outside");
    auto& tmpl = e.createObject("Template");
    auto& part = e.createObject("Part", &tmpl);
    auto& root = tmpl.addComponent<Linked>();
    auto& partLink = part.addComponent<Linked>();
    root.inside = part;
    root.outside = outside;
    root.peer = partLink;
    // One list mixes an inner and an outer target, so its elements must be remapped one by one.
    root.list = {Ref<SceneObject>(part), Ref<SceneObject>(outside)};
    root.value = 7;
    tmpl.setTag("T");

    auto& copy = e.instantiate(tmpl, nullptr);
    auto* c = copy.getComponent<Linked>();
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(copy.name(), "Template (Clone)");
    EXPECT_EQ(c->nameSeenAtCreate, "Template (Clone)");
    EXPECT_EQ(copy.tag(), "T");
    EXPECT_EQ(c->value, 7);
    // "Part" lies inside the template, so the reference moves to the copy's own part; "Outside"
    // does not, so both share it.
    EXPECT_EQ(c->inside.get(), copy.findChild("Part"));
    EXPECT_EQ(c->outside.get(), &outside);
    EXPECT_EQ(c->peer.get(), copy.findChild("Part")->getComponent<Linked>());
    EXPECT_EQ(c->list[0].get(), copy.findChild("Part"));
    EXPECT_EQ(c->list[1].get(), &outside);
    EXPECT_EQ(root.inside.get(), &part) << "the template is untouched";
}

TEST(Copy, GivenNameIsSetBeforeHooksAndInactiveTemplatesGiveInactiveCopies) {
    Engine e;
    auto& holder = e.createObject("Holder");
    auto& tmpl = e.createObject("Row", &holder);
    tmpl.addComponent<Linked>();
    tmpl.setActive(false);
    auto& named = e.instantiate(tmpl, &holder, std::string("Row_3"));
    auto* l = named.getComponent<Linked>();
    EXPECT_FALSE(named.activeSelf());
    // The copy inherits the inactive state, so its creation hook waits until setActive(true) and
    // then sees the given name.
    EXPECT_FALSE(l->created());
    named.setActive(true);
    EXPECT_EQ(l->nameSeenAtCreate, "Row_3");
    EXPECT_EQ(named.parent(), &holder);
    // The template "Row" and its copy "Row_3".
    EXPECT_EQ(holder.childCount(), 2u);
}

}  // namespace
}  // namespace engine
