#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "engine/android/AndroidBackend.h"
#include "engine/android/AndroidConstants.h"
#include "engine/android/DesktopLocale.h"
#include "engine/android/UiThread.h"
#include "engine/android/WindowState.h"

namespace engine::android {

namespace detail {
struct JavaWorld;
struct Member;
enum class ObjectKind;
}  // namespace detail

/// Which Android the stand-in device plays, chosen when it is made.
enum class Profile {
    /// A phone at an API level: the bars, window flags and 24-hour setting behave as the
    /// Android API documents them; tests read the window's state and the call journal.
    Android,
    /// The desktop player: the same classes and members (as on the newest API level); bar and
    /// window requests are recorded and change nothing visible, is24HourFormat answers from
    /// the desktop's locale (LC_TIME), finishAndRemoveTask calls DeviceSettings::onFinish.
    Desktop,
    /// No Android at all: every call fails with an AndroidError that says so.
    Absent,
};

struct DeviceSettings {
    Profile profile = Profile::Android;
    /// Android profile: the API level. Below 30 (VersionCodes::R) there is no
    /// getWindowInsetsController, setDecorFitsSystemWindows, WindowInsets$Type or
    /// WindowInsetsController; below 21 no bar colours and no finishAndRemoveTask.
    int apiLevel = VersionCodes::R;
    /// Android profile: the phone's 12/24-hour setting (set24HourFormat() changes it later).
    bool is24HourFormat = false;
    /// Desktop profile: what finishAndRemoveTask does (the player flushes the store and
    /// quits). Called on the calling thread after the call has been recorded.
    std::function<void()> onFinish = {};
    /// Desktop profile: reads LC_ALL, LC_TIME and LANG; the process environment when empty.
    EnvironmentLookup environment = {};
    /// Keep the call journal and handle log. The player turns them off.
    bool record = true;
};

/// One call that reached the device, successful or not.
struct CallRecord {
    /// Ints, booleans; objects appear as their class name, a null object as "null", a
    /// runnable as "runnable", a class name looked up as itself.
    using Arg = std::variant<std::int32_t, bool, std::string>;
    /// The Java class that declares the member; empty for class lookups.
    std::string owner;
    /// The method or field name, or "findClass".
    std::string member;
    std::vector<Arg> args;
    /// A static field read rather than a call.
    bool isField = false;
    bool onUiThread = false;
    /// The AndroidError's message when the call failed, else empty.
    std::string error;

    /// "android.view.Window.setFlags(1024, -1)", "findClass(android.view.Window)", a field as
    /// "android.view.WindowInsetsController.BEHAVIOR_DEFAULT"; a failed call ends with
    /// " -> failed".
    std::string text() const;
};

/// A handle opened or closed, in order.
struct HandleEvent {
    bool acquired;  // false: released
    std::uint64_t handle;
    /// The class name for class handles, the object's class for object handles.
    std::string what;
    bool onUiThread;
};

/// The stand-in Android device behind the bridge: a Java world of the engine's player class,
/// the running activity, its window, decor view and insets controller, and the classes
/// WindowInsets$Type, WindowInsetsController and DateFormat, with Android's own constant values.
///
/// It checks every call as JNI would (class, member, argument and result types, API level)
/// and raises an AndroidError named after the Java exception when a call does not fit. It keeps
/// a table of open handles, a journal of calls, and the activity window's state; it can be told
/// to fail a named call; and it runs posted runnables on a UI thread of its own.
///
/// Thread-safe: calls may come from the main thread and from runnables on the UI thread; one
/// lock guards the Java world, never held while a runnable or onFinish runs. The device must
/// outlive every bridge and handle that uses it.
class Device final : public AndroidBackend {
public:
    static constexpr int Forever = -1;

    explicit Device(DeviceSettings settings = {});
    /// Stops the UI thread: a runnable in progress finishes, those still queued are dropped.
    ~Device() override;
    Device(const Device&) = delete;
    Device& operator=(const Device&) = delete;

    Profile profile() const { return profile_; }
    /// The Android profile's API level.
    int apiLevel() const { return apiLevel_; }

    /// The activity window as the calls so far have left it.
    WindowState windowState() const;
    /// How often finishAndRemoveTask was called.
    int finishCount() const;
    /// Android profile: the phone's 12/24-hour setting.
    void set24HourFormat(bool on);

    std::vector<CallRecord> journal() const;
    /// The journal as CallRecord::text() lines.
    std::vector<std::string> journalText() const;
    void clearJournal();

    /// Handles acquired and not yet released.
    std::size_t openHandles() const;
    std::vector<HandleEvent> handleLog() const;
    /// True when, on each thread, every release closed the handle acquired last among those
    /// still open on that thread.
    bool releasedLastAcquiredFirst() const;

    /// Makes the next `times` calls named `name` (every one with Forever) throw
    /// "java.lang.RuntimeException: injected failure of <name>". A name matches a method or
    /// field name, "findClass" (every class lookup) or a class name (its lookup), and
    /// "release" (a handle release, after which the handle is closed all the same).
    void failCall(std::string name, int times = Forever);
    void clearFailures();

    /// Waits until the UI thread has run every runnable posted so far (and those they post);
    /// false when `timeout` passed first. Not to be called from a runnable.
    bool waitUntilIdle(std::chrono::milliseconds timeout = std::chrono::seconds(5));
    /// Messages of runnables that threw on the UI thread, oldest first. On a phone such an
    /// exception ends the app; here it is kept for the test to see.
    std::vector<std::string> uiThreadFailures() const;
    /// True on the device's UI thread.
    bool isUiThread() const { return ui_.isCurrent(); }

    // AndroidBackend
    std::uint64_t findClass(std::string_view name) override;
    Value callStatic(std::uint64_t classHandle, std::string_view method, ValueKind returns,
                     std::span<const Value> args) override;
    Value getStatic(std::uint64_t classHandle, std::string_view field, ValueKind kind) override;
    Value call(std::uint64_t objectHandle, std::string_view method, ValueKind returns,
               std::span<const Value> args) override;
    void release(std::uint64_t handle) override;

private:
    struct Handle {
        detail::ObjectKind kind;
        std::string className;  // for class handles; objects answer to their kind's class
        bool onUiThread;
    };
    enum class Access { Static, Field, Instance };

    Value invoke(Access access, std::uint64_t handle, std::string_view name, ValueKind returns,
                 std::span<const Value> args);
    const detail::Member& resolve(Access access, const Handle& target, std::string_view name,
                                  ValueKind returns, std::span<const Value> args) const;
    void checkArguments(const detail::Member& member, std::span<const Value> args) const;
    void checkFault(std::string_view name);
    void checkPresent(std::string_view name) const;
    std::uint64_t acquire(detail::ObjectKind kind, std::string className);
    const Handle& handle(std::uint64_t id) const;
    std::string describe(const Handle& h) const;
    CallRecord record(std::string_view member, std::span<const Value> args) const;
    void journalize(CallRecord record);
    int effectiveApiLevel() const;

    const Profile profile_;
    const int apiLevel_;
    const bool recording_;
    mutable std::mutex mutex_;
    std::unique_ptr<detail::JavaWorld> world_;
    std::map<std::uint64_t, Handle> handles_;
    std::uint64_t nextHandle_ = 1;
    std::vector<CallRecord> journal_;
    std::vector<HandleEvent> handleLog_;
    std::map<std::string, int, std::less<>> faults_;
    UiThread ui_;  // last: stopped before everything its runnables may use
};

}  // namespace engine::android
