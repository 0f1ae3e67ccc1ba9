#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <variant>

namespace engine::android {

/// An error on the Android side (a Java exception, a missing class, method or field, a call
/// on a released handle, Android being absent), raised at the bridge call that met it. The
/// message starts with the Java exception's class name where there is one, e.g.
/// "java.lang.NoSuchMethodError: ...".
class AndroidError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// An action handed to Android as a java.lang.Runnable, e.g. for the activity's
/// `runOnUiThread`. Copies share the action. An empty runnable stands for Java's null.
class Runnable {
public:
    Runnable() = default;
    explicit Runnable(std::function<void()> action);
    /// Runs the action; exceptions pass to the caller.
    void run() const;
    explicit operator bool() const { return action_ != nullptr; }

private:
    std::shared_ptr<const std::function<void()>> action_;
};

/// A Java object as it crosses the bridge: the number of a handle in the Android side's handle
/// table, 0 for null.
struct ObjectRef {
    std::uint64_t handle = 0;
    bool operator==(const ObjectRef&) const = default;
};

/// The Java types that cross the bridge: void, int, boolean, an object, a runnable.
enum class ValueKind { Void, Int, Bool, Object, Runnable };

using Value = std::variant<std::monostate, std::int32_t, bool, ObjectRef, Runnable>;

ValueKind kindOf(const Value& value);
/// The Java spelling: "void", "int", "boolean", "Object", "Runnable".
std::string_view toString(ValueKind kind);

}  // namespace engine::android
