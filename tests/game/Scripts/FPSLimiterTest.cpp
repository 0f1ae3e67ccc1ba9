/*
 * Checks a frame rate cap that is held between 30 and 240, applied to the application, stored
 * under "TargetFPS" and flushed, both at startup and on a set or reset. The tests compare the
 * applied rate, the value in the live store and the value read back from flushed data, which is
 * what a restart would find.
 */
#include "Scripts/FPSLimiter.h"

#include "GameFixture.h"
#include "Scripts/FlushedStore.h"

namespace {

using engine::Ref;

class FPSLimiterTest : public gametest::GameFixture {
protected:
    Ref<FPSLimiter> limiter;

    void build(int defaultFPS = 30) {
        scene("Main", [this, defaultFPS](engine::Engine& e) {
            auto& l = e.createObject("FPS").addComponent<FPSLimiter>();
            l.defaultFPS = defaultFPS;
            limiter = l;
        });
        frame();
    }
    int applied() { return engine.application().targetFrameRate(); }
    /// The cap as a fresh start would read it from the file.
    int persisted() {
        // Reads flushed data and not the live store, so a cap that was set but not flushed does
        // not show; -1 means the key is absent.
        const gametest::FlushedStore flushed(store());
        return flushed.store.hasKey("TargetFPS") ? flushed.store.getInt("TargetFPS") : -1;
    }
};

TEST_F(FPSLimiterTest, AnEmptyStoreAppliesStoresAndFlushesTheDefaultWithVSyncOff) {
    // Starts with VSync on, so the 0 below must come from the limiter.
    engine.application().setVSyncCount(1);
    build();
    EXPECT_EQ(engine.application().vSyncCount(), 0);
    EXPECT_EQ(applied(), 30);
    EXPECT_EQ(persisted(), 30);
    EXPECT_TRUE(log().contains(engine::LogLevel::Info, "FPS limit set to: 30"));
}

TEST_F(FPSLimiterTest, EverySetIsClampedAppliedStoredAndFlushed) {
    build();
    struct Case {
        int requested;
        int expected;
    };
    // Requests of 300, 10 and -5 land on the nearest bound, while 240 and 30 are themselves
    // allowed.
    const Case cases[] = {{300, 240}, {10, 30}, {-5, 30}, {60, 60}, {240, 240}, {30, 30}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.requested);
        log().clear();
        limiter->SetTargetFPS(c.requested);
        EXPECT_EQ(applied(), c.expected);
        EXPECT_EQ(store().getInt("TargetFPS"), c.expected);
        EXPECT_EQ(persisted(), c.expected);
        EXPECT_TRUE(log().contains("FPS limit set to: " + std::to_string(c.expected)));
        EXPECT_EQ(limiter->GetCurrentFPS(), c.expected);
    }
}

TEST_F(FPSLimiterTest, AStoredCapOutOfRangeIsReadAsStoredAndClampedAtTheNextStart) {
    // A stored 90 takes precedence over the default of 30.
    store().setInt("TargetFPS", 90);
    build();
    EXPECT_EQ(applied(), 90);
    // Writes past the limiter: GetCurrentFPS reads the store and reports 500, while the applied
    // rate stays at 90 until a start clamps it to 240.
    store().setInt("TargetFPS", 500);
    EXPECT_EQ(limiter->GetCurrentFPS(), 500);
    EXPECT_EQ(applied(), 90) << "nothing is applied until the next start";
    build();
    EXPECT_EQ(applied(), 240);
    EXPECT_EQ(persisted(), 240);
}

TEST_F(FPSLimiterTest, ResetGoesBackToTheDefaultAndLogsTheFieldAsSet) {
    struct Case {
        int defaultFPS;
        int applied;
        const char* logged;
    };
    // A default of 10 is applied and stored as 30, yet the log names the field's own 10.
    const Case cases[] = {{30, 30, "FPS reset to default: 30"},
                          {144, 144, "FPS reset to default: 144"},
                          {10, 30, "FPS reset to default: 10"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.defaultFPS);
        build(c.defaultFPS);
        // 120 differs from each expected result, so a reset that did nothing would be caught.
        limiter->SetTargetFPS(120);
        log().clear();
        limiter->ResetToDefault();
        EXPECT_EQ(applied(), c.applied);
        EXPECT_EQ(persisted(), c.applied);
        EXPECT_TRUE(log().contains(c.logged));
    }
}

}  // namespace
