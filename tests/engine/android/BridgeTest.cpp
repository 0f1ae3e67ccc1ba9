/*
 * Exercises Bridge against a Device that journals calls, counts open handles and can be told to
 * fail a named call. The fixture first obtains the player class, then the activity from it, then
 * the window from the activity, and the tests misuse or release those three handles. Failures
 * reach the test as AndroidError, whose text begins with a Java exception name, while the device
 * keeps its own record that can be compared with what was thrown. Handle counts and release order
 * also live in the device, so a test that releases something changes what later checks in the same
 * test see.
 */
#include "engine/android/Bridge.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/android/Device.h"

namespace engine::android {
namespace {

// Members are built in declaration order and destroyed in reverse, so window, activity and player
// are let go last acquired first, while bridge and device still exist. Reordering them would break
// the initialisers, since each handle is obtained through the member before it. A test therefore
// starts with three open handles and with the set-up calls already made.
class AndroidBridgeTest : public ::testing::Test {
public:  // the cases below reach the fixture through a reference
    Device device;
    Bridge bridge{device};
    AndroidClass player = bridge.findClass(PlayerClassName);
    AndroidObject activity = player.getStatic<AndroidObject>(CurrentActivityField);
    AndroidObject window = activity.call<AndroidObject>("getWindow");
};

// Catches AndroidError alone; another exception type escapes and fails the test. The fixed text
// for a call that did not throw makes a missing error show up as a readable mismatch.
std::string errorOf(const std::function<void()>& call) {
    try {
        call();
    } catch (const AndroidError& e) {
        return e.what();
    }
    return "no error";
}

// One table covers lookups, signatures, handle state and argument values. The cases run in turn on
// the same fixture, so none of them may release or replace the shared player, activity or window.
TEST_F(AndroidBridgeTest, CallsThatDoNotFitRaiseTheJavaError) {
    struct Case {
        const char* what;
        std::function<void(AndroidBridgeTest&)> call;
        const char* error;
    };
    const Case cases[] = {
        {"unknown class", [](AndroidBridgeTest& t) { t.bridge.findClass("android.view.Nope"); },
         "java.lang.ClassNotFoundException: android.view.Nope"},
        {"unknown method", [](AndroidBridgeTest& t) { t.window.call("setTitle", std::int32_t{1}); },
         "java.lang.NoSuchMethodError: no method setTitle in android.view.Window"},
        {"wrong argument type", [](AndroidBridgeTest& t) { t.window.call("setFlags", true, true); },
         "java.lang.NoSuchMethodError: android.view.Window.setFlags(boolean, boolean) -> void "
         "does not match android.view.Window.setFlags(int, int) -> void"},
        {"missing argument", [](AndroidBridgeTest& t) { t.window.call("setStatusBarColor"); },
         "does not match android.view.Window.setStatusBarColor(int) -> void"},
        {"wrong result type",
         [](AndroidBridgeTest& t) { t.activity.call<std::int32_t>("getWindow"); },
         "android.app.Activity.getWindow() -> int does not match"},
        {"instance method called as static",
         [](AndroidBridgeTest& t) { t.player.callStatic<AndroidObject>("getWindow"); },
         "java.lang.NoSuchMethodError: no static method getWindow"},
        {"unknown field", [](AndroidBridgeTest& t) { t.player.getStatic<std::int32_t>("version"); },
         "java.lang.NoSuchFieldError: no static field version"},
        {"field of another type",
         [](AndroidBridgeTest& t) { t.player.getStatic<std::int32_t>(CurrentActivityField); },
         "java.lang.NoSuchFieldError"},
        {"null object", [](AndroidBridgeTest&) { AndroidObject().call("getWindow"); },
         "java.lang.NullPointerException: getWindow used on a null or released handle"},
        {"released object",
         [](AndroidBridgeTest& t) {
             // Takes a second handle to the window, because releasing the fixture's own would
             // spoil the cases that follow.
             auto other = t.activity.call<AndroidObject>("getWindow");
             other.release();
             other.call("getDecorView");
         },
         "java.lang.NullPointerException: getDecorView used on a null or released handle"},
        {"null context",
         [](AndroidBridgeTest& t) {
             // A null object still fits the method's signature, so the failure concerns the value
             // and comes out as NullPointerException, not NoSuchMethodError.
             t.bridge.findClass("android.text.format.DateFormat")
                 .callStatic<bool>("is24HourFormat", AndroidObject());
         },
         "java.lang.NullPointerException: is24HourFormat was given a null Context"},
        {"context that is no context",
         [](AndroidBridgeTest& t) {
             // The window has the same C++ type as an activity, so the mismatch can surface only
             // as a cast error on the Java class.
             t.bridge.findClass("android.text.format.DateFormat")
                 .callStatic<bool>("is24HourFormat", t.window);
         },
         "java.lang.ClassCastException: android.view.Window cannot be cast to "
         "android.content.Context"},
        {"null runnable",
         [](AndroidBridgeTest& t) { t.activity.call("runOnUiThread", Runnable()); },
         "java.lang.NullPointerException: runOnUiThread was given a null Runnable"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string error = errorOf([&] { c.call(*this); });
        // The expected text may be just a part of the message, which lets some entries leave out
        // the exception name or the ending.
        EXPECT_NE(error.find(c.error), std::string::npos) << error;
    }
}

TEST_F(AndroidBridgeTest, FailedCallsAreJournaledWithTheirError) {
    // Drops the entries left by the set-up, so that the failing call is the single entry at index
    // 0.
    device.clearJournal();
    EXPECT_THROW(window.call("setFlags", true, true), AndroidError);
    const auto journal = device.journal();
    ASSERT_EQ(journal.size(), 1u);
    // The journal shows the argument values, true and true, whereas the error message for the same
    // call lists their types.
    EXPECT_EQ(journal[0].text(), "android.view.Window.setFlags(true, true) -> failed");
    EXPECT_NE(journal[0].error.find("NoSuchMethodError"), std::string::npos);
    EXPECT_FALSE(journal[0].onUiThread);
}

TEST_F(AndroidBridgeTest, InjectedFaultsFailTheNamedCall) {
    // The second argument is how many calls are to fail, so with 1 the next call uses the failure
    // up.
    device.failCall("setNavigationBarColor", 1);
    EXPECT_EQ(errorOf([&] { window.call("setNavigationBarColor", std::int32_t{0}); }),
              "java.lang.RuntimeException: injected failure of setNavigationBarColor");
    // The failure strikes before the window state changes, so no colour has been stored.
    EXPECT_FALSE(device.windowState().navigationBarColor);
    window.call("setNavigationBarColor", std::int32_t{0});  // only the next call failed
    EXPECT_EQ(device.windowState().navigationBarColor, 0);

    // Without a count the failure lasts until clearFailures, which is why two reads in a row must
    // both throw.
    device.failCall("currentActivity");
    EXPECT_THROW(player.getStatic<AndroidObject>(CurrentActivityField), AndroidError);
    EXPECT_THROW(player.getStatic<AndroidObject>(CurrentActivityField), AndroidError);
    device.clearFailures();
    EXPECT_NO_THROW(player.getStatic<AndroidObject>(CurrentActivityField));

    // A failure can be tied to one class name, leaving other lookups alone, or to findClass
    // itself, which hits whatever class is asked for next.
    device.failCall("android.view.WindowInsets$Type");
    EXPECT_THROW(bridge.findClass("android.view.WindowInsets$Type"), AndroidError);
    EXPECT_NO_THROW(bridge.findClass("android.view.WindowInsetsController"));
    device.failCall("findClass", 1);
    EXPECT_THROW(bridge.findClass("android.view.WindowInsetsController"), AndroidError);
}

TEST_F(AndroidBridgeTest, AFailedReleaseStillClosesTheHandle) {
    const std::size_t open = device.openHandles();
    device.failCall("release", 1);
    EXPECT_THROW(window.release(), AndroidError);
    // The handle must count as closed although release threw; the device total drops from 3 to 2.
    EXPECT_TRUE(window.isReleased());
    EXPECT_EQ(device.openHandles(), open - 1);
    EXPECT_NO_THROW(window.release());  // a second release does nothing
}

TEST_F(AndroidBridgeTest, EveryObjectResultIsAHandleOfItsOwn) {
    const std::size_t open = device.openHandles();
    EXPECT_EQ(open, 3u);
    {
        AndroidObject again = player.getStatic<AndroidObject>(CurrentActivityField);
        // Moving hands the handle over and does not open another: the count is 4 here, not 5, and
        // the source is left in the released state.
        AndroidObject moved = std::move(again);
        EXPECT_TRUE(again.isReleased());  // NOLINT(bugprone-use-after-move)
        EXPECT_EQ(device.openHandles(), open + 1);
    }
    // A handle left open is closed by its destructor as a safety net.
    EXPECT_EQ(device.openHandles(), open);
    // Released by hand in reverse order of acquiring, down to zero; the destructors then find
    // nothing left to close.
    window.release();
    activity.release();
    player.release();
    EXPECT_EQ(device.openHandles(), 0u);
}

// The flag is already true before anything has been released, so it is one release out of turn
// that makes it false.
TEST_F(AndroidBridgeTest, ReleaseOrderIsChecked) {
    EXPECT_TRUE(device.releasedLastAcquiredFirst());
    activity.release();  // window, acquired after it, is still open
    EXPECT_FALSE(device.releasedLastAcquiredFirst());
}

// Uses no fixture, because the fixture's own class lookup would throw under this profile before
// the test body began.
TEST(AndroidAbsentProfile, EveryCallFailsClearly) {
    Device device(DeviceSettings{.profile = Profile::Absent});
    Bridge bridge(device);
    const std::string error = errorOf([&] { bridge.findClass(PlayerClassName); });
    EXPECT_EQ(error,
              "Android is not available on this platform (call of "
              "com.phonestory.engine.PhonestoryPlayer)");
    EXPECT_THROW(bridge.findClass("android.text.format.DateFormat"), AndroidError);
    EXPECT_EQ(device.openHandles(), 0u);
    // Refused lookups are journaled too, one entry for each of the two, though neither opened a
    // handle.
    ASSERT_EQ(device.journal().size(), 2u);
    EXPECT_EQ(device.journal()[0].text(),
              "findClass(com.phonestory.engine.PhonestoryPlayer) -> failed");
}

}  // namespace
}  // namespace engine::android
