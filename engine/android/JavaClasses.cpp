/*
 * Describes the simulated Java world as two constant tables, one of classes and one of members, in
 * which every entry carries the first API level that has it. A member's entry pairs its signature
 * with a small function that carries out the call. These functions reach the shared state only
 * through the CallContext they are given, which also lets them open handles, queue runnables and
 * put off work until the device's lock is free. They do not validate their arguments, so a call
 * must be matched against its entry before the function runs.
 */
#include "engine/android/JavaClasses.h"

#include "engine/android/AndroidConstants.h"
#include "engine/android/Device.h"

namespace engine::android::detail {

namespace {

constexpr std::string_view Activity = "android.app.Activity";
constexpr std::string_view Window = "android.view.Window";
constexpr std::string_view ViewClass = "android.view.View";
constexpr std::string_view InsetsType = "android.view.WindowInsets$Type";
constexpr std::string_view InsetsController = "android.view.WindowInsetsController";
constexpr std::string_view DateFormat = "android.text.format.DateFormat";

using K = Member::Kind;
// The lowest API level, for entries whose presence does not depend on the level.
constexpr int Always = 1;

// Needs arguments already checked against the member's parameter list: the index is not tested
// against the span's size, and a value of another type makes std::get throw
// std::bad_variant_access.
std::int32_t intArg(std::span<const Value> args, std::size_t i) {
    return std::get<std::int32_t>(args[i]);
}

// Returns a reference into the shared world, so assignments through it persist after the call; use
// it only while the device's lock is held.
WindowState& window(CallContext& c) {
    return c.world.window;
}

}  // namespace

// Built on first use and then unchanged, so the returned reference stays valid. Classes with
// std::nullopt offer static members only, while WindowInsetsController has both an instance kind
// and static fields.
const std::vector<JavaClass>& javaClasses() {
    static const std::vector<JavaClass> classes = {
        {PlayerClassName, Always, std::nullopt},
        {Activity, Always, ObjectKind::Activity},
        {Window, Always, ObjectKind::Window},
        {ViewClass, Always, ObjectKind::DecorView},
        {InsetsType, VersionCodes::R, std::nullopt},
        {InsetsController, VersionCodes::R, ObjectKind::InsetsController},
        {DateFormat, Always, std::nullopt},
    };
    return classes;
}

// The Class kind leaves the switch and gets the fallback name, because a class handle carries its
// own class name elsewhere. With no default label, a compiler can warn when a new ObjectKind is
// not handled here. The views refer to string literals and never dangle.
std::string_view classOf(ObjectKind kind) {
    switch (kind) {
        case ObjectKind::Activity:
            return Activity;
        case ObjectKind::Window:
            return Window;
        case ObjectKind::DecorView:
            return ViewClass;
        case ObjectKind::InsetsController:
            return InsetsController;
        case ObjectKind::Class:
            break;
    }
    return "java.lang.Class";
}

// Each action is a lambda without captures, since Member::run is a plain function pointer;
// whatever an action needs has to come through its context or arguments. A new entry must list its
// parameters in the order in which the action indexes them, and its returned value must fit the
// declared ValueKind.
const std::vector<Member>& javaMembers() {
    using P = Param;
    using V = ValueKind;
    static const std::vector<Member> members = {
        // The engine's player class.
        {PlayerClassName,
         CurrentActivityField,
         K::StaticField,
         V::Object,
         {},
         Always,
         [](CallContext& c, std::span<const Value>) -> Value {
             // Every read opens another handle on the one activity, so reading the field twice
             // leaves two handles to release.
             return c.acquire(ObjectKind::Activity);
         }},

        // android.app.Activity
        {Activity,
         "getWindow",
         K::Method,
         V::Object,
         {},
         Always,
         [](CallContext& c, std::span<const Value>) -> Value {
             return c.acquire(ObjectKind::Window);
         }},
        {Activity,
         "runOnUiThread",
         K::Method,
         V::Void,
         {P::Runnable},
         Always,
         [](CallContext& c, std::span<const Value> a) -> Value {
             // Queued rather than run here, because the device's lock is held during an action and
             // a runnable that called the device again would block on it.
             c.post(std::get<Runnable>(a[0]));
             return {};
         }},
        {Activity,
         "finishAndRemoveTask",
         K::Method,
         V::Void,
         {},
         VersionCodes::LOLLIPOP,
         [](CallContext& c, std::span<const Value>) -> Value {
             ++c.world.finishCount;
             // The count above rises under every profile, but the callback is passed on only for
             // the desktop player, and only when one was supplied.
             if (c.world.profile == Profile::Desktop && c.world.onFinish) {
                 // Copied out instead of called, so that it runs after the lock is released and
                 // may itself use the device.
                 c.afterUnlock = c.world.onFinish;
             }
             return {};
         }},

        // android.view.Window
        {Window,
         "getDecorView",
         K::Method,
         V::Object,
         {},
         Always,
         [](CallContext& c, std::span<const Value>) -> Value {
             return c.acquire(ObjectKind::DecorView);
         }},
        {Window,
         "setFlags",
         K::Method,
         V::Void,
         {P::Int, P::Int},
         Always,
         [](CallContext& c, std::span<const Value> a) -> Value {
             const std::int32_t flags = intArg(a, 0);
             const std::int32_t mask = intArg(a, 1);
             // Only bits set in the mask change; the others keep their value. With flags at 1280,
             // setFlags(0, 1024) leaves 256, and setFlags(1024, -1) replaces everything and leaves
             // 1024.
             window(c).flags = (window(c).flags & ~mask) | (flags & mask);
             return {};
         }},
        {Window,
         "setStatusBarColor",
         K::Method,
         V::Void,
         {P::Int},
         VersionCodes::LOLLIPOP,
         [](CallContext& c, std::span<const Value> a) -> Value {
             // Colours are Java ints, so an opaque one is negative: 0xFF000000 is stored as
             // -16777216.
             window(c).statusBarColor = intArg(a, 0);
             return {};
         }},
        {Window,
         "setNavigationBarColor",
         K::Method,
         V::Void,
         {P::Int},
         VersionCodes::LOLLIPOP,
         [](CallContext& c, std::span<const Value> a) -> Value {
             window(c).navigationBarColor = intArg(a, 0);
             return {};
         }},
        {Window,
         "setDecorFitsSystemWindows",
         K::Method,
         V::Void,
         {P::Bool},
         VersionCodes::R,
         [](CallContext& c, std::span<const Value> a) -> Value {
             window(c).decorFitsSystemWindows = std::get<bool>(a[0]);
             return {};
         }},

        // android.view.View (the decor view)
        {ViewClass,
         "setSystemUiVisibility",
         K::Method,
         V::Void,
         {P::Int},
         Always,
         [](CallContext& c, std::span<const Value> a) -> Value {
             // Replaces the whole value, unlike setFlags. A caller that wants to change one bit
             // has to read the current value first and combine the two.
             window(c).systemUiVisibility = intArg(a, 0);
             return {};
         }},
        {ViewClass,
         "getSystemUiVisibility",
         K::Method,
         V::Int,
         {},
         Always,
         [](CallContext& c, std::span<const Value>) -> Value {
             return window(c).systemUiVisibility;
         }},
        {ViewClass,
         "getWindowInsetsController",
         K::Method,
         V::Object,
         {},
         VersionCodes::R,
         [](CallContext& c, std::span<const Value>) -> Value {
             return c.acquire(ObjectKind::InsetsController);
         }},

        // android.view.WindowInsets$Type
        {InsetsType,
         "statusBars",
         K::StaticMethod,
         V::Int,
         {},
         VersionCodes::R,
         [](CallContext&, std::span<const Value>) -> Value {
             return WindowInsets::Type::STATUS_BARS;
         }},
        {InsetsType,
         "navigationBars",
         K::StaticMethod,
         V::Int,
         {},
         VersionCodes::R,
         [](CallContext&, std::span<const Value>) -> Value {
             return WindowInsets::Type::NAVIGATION_BARS;
         }},

        // android.view.WindowInsetsController
        {InsetsController,
         "BEHAVIOR_SHOW_BARS_BY_TOUCH",
         K::StaticField,
         V::Int,
         {},
         VersionCodes::R,
         [](CallContext&, std::span<const Value>) -> Value {
             return WindowInsetsController::BEHAVIOR_SHOW_BARS_BY_TOUCH;
         }},
        {InsetsController,
         "BEHAVIOR_SHOW_BARS_BY_SWIPE",
         K::StaticField,
         V::Int,
         {},
         VersionCodes::R,
         [](CallContext&, std::span<const Value>) -> Value {
             return WindowInsetsController::BEHAVIOR_SHOW_BARS_BY_SWIPE;
         }},
        {InsetsController,
         "BEHAVIOR_SHOW_TRANSIENT_BARS_BY_SWIPE",
         K::StaticField,
         V::Int,
         {},
         VersionCodes::R,
         [](CallContext&, std::span<const Value>) -> Value {
             return WindowInsetsController::BEHAVIOR_SHOW_TRANSIENT_BARS_BY_SWIPE;
         }},
        {InsetsController,
         "hide",
         K::Method,
         V::Void,
         {P::Int},
         VersionCodes::R,
         [](CallContext& c, std::span<const Value> a) -> Value {
             // Types accumulate as bits: hiding 1 and then 2 gives 3, and hiding a type that is
             // already hidden changes nothing.
             window(c).hiddenInsetTypes |= intArg(a, 0);
             return {};
         }},
        {InsetsController,
         "show",
         K::Method,
         V::Void,
         {P::Int},
         VersionCodes::R,
         [](CallContext& c, std::span<const Value> a) -> Value {
             // Clears just the named bits, so show(1) turns 3 into 2; showing a type that was not
             // hidden has no effect.
             window(c).hiddenInsetTypes &= ~intArg(a, 0);
             return {};
         }},
        {InsetsController,
         "setSystemBarsBehavior",
         K::Method,
         V::Void,
         {P::Int},
         VersionCodes::R,
         [](CallContext& c, std::span<const Value> a) -> Value {
             window(c).systemBarsBehavior = intArg(a, 0);
             return {};
         }},
        {InsetsController,
         "getSystemBarsBehavior",
         K::Method,
         V::Int,
         {},
         VersionCodes::R,
         [](CallContext& c, std::span<const Value>) -> Value {
             return window(c).systemBarsBehavior;
         }},

        // android.text.format.DateFormat
        {DateFormat,
         "is24HourFormat",
         K::StaticMethod,
         V::Bool,
         {P::Context},
         Always,
         [](CallContext& c, std::span<const Value>) -> Value {
             // The context argument is required by the signature but not used. On the desktop the
             // locale is looked up again on every call, so a changed environment shows in the next
             // answer, and the stored setting below is ignored.
             if (c.world.profile == Profile::Desktop) {
                 return uses24HourClock(timeLocaleFromEnvironment(c.world.environment));
             }
             return c.world.is24HourFormat;
         }},
    };
    return members;
}

}  // namespace engine::android::detail
