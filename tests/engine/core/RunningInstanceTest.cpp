/*
 * Covers a per-type record of the one running component, which is shared by the whole process
 * rather than held by an engine. The first component to claim it keeps it until released; a later
 * claim logs a warning and changes nothing.
 */
#include "engine/core/RunningInstance.h"

#include <gtest/gtest.h>

#include "engine/core/Engine.h"

namespace engine {
namespace {

struct Runtime : Component {
    PHONESTORY_COMPONENT(Runtime)
public:
    void onCreate() override { RunningInstance<Runtime>::claim(*this, "A runtime"); }
    void onDestroy() override { RunningInstance<Runtime>::release(*this); }
};

TEST(RunningInstance, TheFirstCreatedRunsUntilDestroyedAndANewRunStartsWithNone) {
    {
        Engine engine;
        EXPECT_EQ(RunningInstance<Runtime>::find(), nullptr);
        EXPECT_THROW(RunningInstance<Runtime>::get("none runs"), NullReferenceError);

        SceneObject& first = engine.createObject("First");
        auto& running = first.addComponent<Runtime>();
        auto& idle = engine.createObject("Second").addComponent<Runtime>();
        EXPECT_EQ(RunningInstance<Runtime>::find(), &running);
        EXPECT_TRUE(engine.log().contains(
            LogLevel::Warning, "A runtime already runs on 'First'; this one stays idle"));

        // The idle component also calls release() when destroyed, which must not clear a claim
        // held by another.
        idle.object().destroy();
        engine.step(0.1);
        EXPECT_EQ(RunningInstance<Runtime>::find(), &running) << "an idle one leaves no gap";
        first.destroy();
        engine.step(0.1);
        EXPECT_EQ(RunningInstance<Runtime>::find(), nullptr);

        // Still holds the claim when the scope closes, so destroying the engine has to release it;
        // otherwise the next engine would find a dangling pointer.
        engine.createObject("Third").addComponent<Runtime>();
    }
    Engine next;
    EXPECT_EQ(RunningInstance<Runtime>::find(), nullptr);
}

}  // namespace
}  // namespace engine
