#pragma once

// The Java side of the stand-in device: which classes exist, what their members take and
// return, and what each does. Internal to the device (Device.cpp); nothing else includes it.

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "engine/android/AndroidValue.h"
#include "engine/android/DesktopLocale.h"
#include "engine/android/WindowState.h"

namespace engine::android {

enum class Profile;

namespace detail {

/// The objects of the device's Java world. There is one of each; every handle on one of them
/// is a fresh handle on the same object.
enum class ObjectKind { Class, Activity, Window, DecorView, InsetsController };

/// Parameter types of the members: int, boolean, an android.content.Context (the activity),
/// a java.lang.Runnable.
enum class Param { Int, Bool, Context, Runnable };

/// The Java world's changing state, guarded by the device's lock.
struct JavaWorld {
    Profile profile;
    int apiLevel;
    WindowState window;
    int finishCount = 0;
    bool is24HourFormat = false;
    EnvironmentLookup environment;
    std::function<void()> onFinish;
};

/// What a member's action may do besides changing the world.
struct CallContext {
    JavaWorld& world;
    /// Opens a new handle on an object and returns it as a result.
    std::function<ObjectRef(ObjectKind)> acquire;
    /// Queues a runnable on the UI thread.
    std::function<void(Runnable)> post;
    /// Runs once the call has left the device's lock (calls out of the device go here).
    std::function<void()> afterUnlock;
};

struct Member {
    enum class Kind { StaticMethod, StaticField, Method };
    std::string_view owner;  // the declaring class
    std::string_view name;
    Kind kind;
    ValueKind returns;
    std::vector<Param> params;
    int since;  // first API level that has it
    Value (*run)(CallContext& context, std::span<const Value> args);
};

struct JavaClass {
    std::string_view name;
    int since;
    /// The kind of object whose methods the class declares, if the device has one.
    std::optional<ObjectKind> instances;
};

const std::vector<JavaClass>& javaClasses();
const std::vector<Member>& javaMembers();
/// The class whose methods an object of this kind answers to.
std::string_view classOf(ObjectKind kind);

}  // namespace detail
}  // namespace engine::android
