/*
 * Checks the device's UI thread: runnables posted through the activity run there one after
 * another, in posting order, away from the test's thread. Tests post work, call waitUntilIdle, and
 * then read what the runnables left behind, so that wait is what makes the results ready to
 * inspect. A promise used as a gate holds the UI thread where a test needs a known moment.
 * Exceptions thrown by runnables are collected by the device and do not reach the poster.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <mutex>
#include <thread>
#include <vector>

#include "BarSequences.h"
#include "engine/android/Bridge.h"
#include "engine/android/Device.h"

namespace engine::android {
namespace {

using namespace std::chrono_literals;

/// Posts `action` through the activity's runOnUiThread, as game code does, and releases the
/// handles it took (the activity first, then the player class).
void runOnUiThread(Bridge& bridge, std::function<void()> action) {
    // The handles are released when this function returns, whether or not the action has run yet.
    // An action therefore has to look up its own handles, and whatever it captures by reference
    // must outlive its run.
    test::ReleaseStack held;
    auto& player = held.push(bridge.findClass(PlayerClassName));
    auto& activity = held.push(player.getStatic<AndroidObject>(CurrentActivityField));
    activity.call("runOnUiThread", Runnable(std::move(action)));
}

TEST(AndroidUiThread, RunnablesRunInPostingOrderOnTheUiThread) {
    Device device;
    Bridge bridge(device);
    std::mutex mutex;
    std::vector<int> order;
    std::vector<bool> onUi;
    const auto mainThread = std::this_thread::get_id();
    std::atomic<bool> sawMainThread = false;
    for (int i = 0; i < 20; ++i) {
        // The index is captured by value because the loop moves on before the runnable runs; the
        // shared results are captured by reference.
        runOnUiThread(bridge, [&, i] {
            std::lock_guard lock(mutex);
            order.push_back(i);
            onUi.push_back(device.isUiThread());
            // Compares real thread ids as well, so the test does not rest on isUiThread alone.
            sawMainThread = sawMainThread || std::this_thread::get_id() == mainThread;
        });
    }
    ASSERT_TRUE(device.waitUntilIdle());
    std::vector<int> expected(20);
    for (int i = 0; i < 20; ++i) {
        expected[static_cast<std::size_t>(i)] = i;
    }
    EXPECT_EQ(order, expected);
    EXPECT_EQ(onUi, std::vector<bool>(20, true));
    EXPECT_FALSE(sawMainThread);
    EXPECT_FALSE(device.isUiThread());
    EXPECT_EQ(device.openHandles(), 0u);
}

TEST(AndroidUiThread, RunnablesReadValuesAsTheyAreWhenTheyRun) {
    Device device;
    Bridge bridge(device);
    std::promise<void> gate;
    // A shared future can be copied, which std::function requires of the lambda that captures it;
    // a plain future could only be moved.
    std::shared_future<void> opened = gate.get_future().share();
    std::atomic<std::int32_t> colour = 0x11111111;
    // The first runnable holds the UI thread; the colour changes twice before the second one
    // runs, and the second one sends the value it finds then.
    runOnUiThread(bridge, [opened] { opened.wait(); });
    runOnUiThread(bridge, [&] {
        // The runnable takes fresh handles on the UI thread and releases them before it ends,
        // which the last two checks of this test rely on.
        test::ReleaseStack held;
        auto& player = held.push(bridge.findClass(PlayerClassName));
        auto& activity = held.push(player.getStatic<AndroidObject>(CurrentActivityField));
        auto& window = held.push(activity.call<AndroidObject>("getWindow"));
        window.call("setStatusBarColor", colour.load());
    });
    colour = 0x22222222;
    colour = static_cast<std::int32_t>(0xFF000000u);
    gate.set_value();
    ASSERT_TRUE(device.waitUntilIdle());
    EXPECT_EQ(device.windowState().statusBarColor, static_cast<std::int32_t>(0xFF000000u));

    const auto journal = device.journal();
    // The bit pattern 0xFF000000 read as a signed 32-bit value is -16777216. The handles are
    // released after this call and it is still the last entry, so releases are not journaled.
    EXPECT_EQ(journal.back().text(), "android.view.Window.setStatusBarColor(-16777216)");
    EXPECT_TRUE(journal.back().onUiThread);
    EXPECT_EQ(device.openHandles(), 0u);
    EXPECT_TRUE(device.releasedLastAcquiredFirst());
}

TEST(AndroidUiThread, ARunnableThatThrowsIsRecordedAndTheNextOneRuns) {
    Device device;
    Bridge bridge(device);
    bool ran = false;
    runOnUiThread(bridge, [&] {
        // An Android call that fails on the UI thread, with no one there to catch it.
        bridge.findClass("android.view.Missing");
    });
    runOnUiThread(bridge, [&] { ran = true; });
    ASSERT_TRUE(device.waitUntilIdle());
    EXPECT_TRUE(ran);
    ASSERT_EQ(device.uiThreadFailures().size(), 1u);
    EXPECT_EQ(device.uiThreadFailures()[0],
              "java.lang.ClassNotFoundException: android.view.Missing");
}

TEST(AndroidUiThread, WaitingCoversRunnablesPostedByRunnables) {
    Device device;
    Bridge bridge(device);
    std::atomic<int> depth = 0;
    // The function captures itself by reference to post itself again, so it must stay alive until
    // the chain ends, which the wait below ensures.
    std::function<void()> nest = [&] {
        std::this_thread::sleep_for(2ms);
        // Runs 1 to 4 post another one and run 5 does not, so depth ends at 5. A wait that covered
        // just the first runnable would see less.
        if (++depth < 5) {
            runOnUiThread(bridge, nest);
        }
    };
    runOnUiThread(bridge, nest);
    ASSERT_TRUE(device.waitUntilIdle());
    EXPECT_EQ(depth, 5);
}

TEST(AndroidUiThread, WaitingTimesOutWhileTheUiThreadIsBusyAndRefusesToRunOnIt) {
    Device device;
    Bridge bridge(device);
    std::promise<void> gate;
    std::shared_future<void> opened = gate.get_future().share();
    runOnUiThread(bridge, [opened] { opened.wait(); });
    // The gate is still shut, so the 20 ms must run out; opening it earlier would let the wait
    // succeed.
    EXPECT_FALSE(device.waitUntilIdle(20ms));
    gate.set_value();
    // A runnable that waited for idle would be waiting for itself. The call throws instead, and
    // the device records it like any other failed runnable.
    runOnUiThread(bridge, [&] { device.waitUntilIdle(); });
    ASSERT_TRUE(device.waitUntilIdle());
    ASSERT_EQ(device.uiThreadFailures().size(), 1u);
    EXPECT_NE(device.uiThreadFailures()[0].find("on the UI thread itself"), std::string::npos);
}

TEST(AndroidUiThread, ADeviceGoesAwayWithRunnablesStillQueued) {
    // Declared outside the block because runnables may still add to it while the device is being
    // destroyed.
    std::atomic<int> ran = 0;
    {
        Device device;
        Bridge bridge(device);
        std::promise<void> gate;
        std::shared_future<void> opened = gate.get_future().share();
        runOnUiThread(bridge, [opened, &ran] {
            // Nobody sets this gate. The wait ends after 50 ms, or sooner when the promise is
            // destroyed ahead of the device, which makes its future ready.
            opened.wait_for(50ms);
            ++ran;
        });
        for (int i = 0; i < 10; ++i) {
            runOnUiThread(bridge, [&ran] { ++ran; });
        }
    }
    // At most the gated runnable and the ten queued ones can run. Fewer is accepted, since the
    // device may drop what is still queued.
    EXPECT_LE(ran, 11);
}

}  // namespace
}  // namespace engine::android
