#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Recorder.h"
#include "engine/core/Engine.h"

namespace engine {
namespace {

using testing::Recorder;
using Journal = std::vector<std::string>;

// One frame with something due at every step of the order Engine.h states.
struct Busy : Component {
    PHONESTORY_COMPONENT(Busy)
public:
    explicit Busy(Journal* journal = nullptr) : journal(journal) {}
    Journal* journal;
    Ref<SceneObject> doomed;

    Routine nextFrame() {
        co_await NextFrame{};
        journal->push_back("routine");
    }
    void arm() {
        startRoutine(nextFrame());
        invoke("timed", 0.0, [this] { journal->push_back("timed call"); });
    }
    void onFocus(bool focused) override { journal->push_back(focused ? "focus" : "blur"); }
    void onUpdate() override {
        journal->push_back("busy.update");
        if (SceneObject* d = doomed.get()) {
            d->destroy();
            engine().loadScene("Next");
            journal->push_back("destroy and load requested");
        }
    }
};

TEST(FrameOrder, OneFrameRunsInputStartUpdateRoutinesRenderThenDestroyAndLoad) {
    Journal j;  // outlives the engine, whose teardown still runs hooks
    Engine e;
    e.registerScene("Next", [&](Engine& eng) {
        j.push_back("load builds");
        eng.createObject("New").addComponent<Recorder>(&j, "new");
    });
    auto input = e.onPhase(FramePhase::Input, [&] { j.push_back("input listener"); });
    auto render = e.onPhase(FramePhase::Render, [&] { j.push_back("render listener"); });
    auto loaded =
        e.sceneLoaded().connect([&](const std::string& name) { j.push_back("loaded " + name); });

    SceneObject& kept = e.createObject("Kept");
    kept.keepAcrossLoads();
    auto& busy = kept.addComponent<Busy>(&j);
    e.step(0.1);  // busy has started
    busy.doomed = e.createObject("Doomed");
    busy.doomed->addComponent<Recorder>(&j, "doomed");
    kept.addComponent<Recorder>(&j, "late");
    busy.arm();
    e.setFocus(false);
    j.clear();

    e.step(0.1);
    EXPECT_EQ(j, (Journal{
                     // 2. input: focus changes, then the Input phase listeners
                     "blur",
                     "doomed.blur",
                     "late.blur",
                     "input listener",
                     // 3. start of what has not started (doomed and late were attached last)
                     "doomed.start",
                     "late.start",
                     // 4. update, in attach order; what is to be destroyed no longer updates
                     "busy.update",
                     "destroy and load requested",
                     "late.update",
                     // 5. routines whose waits are over, then timed calls that are due
                     "routine",
                     "timed call",
                     // 6. the Render phase listeners
                     "render listener",
                     // 7. end of frame: destruction, then the requested load
                     "doomed.disable",
                     "doomed.destroy",
                     "load builds",
                     "new.create",
                     "new.enable",
                     "loaded Next",
                 }));
}

}  // namespace
}  // namespace engine
