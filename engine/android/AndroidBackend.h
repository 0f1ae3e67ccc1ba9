#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "engine/android/AndroidValue.h"

namespace engine::android {

/// The Android side of the bridge: what a Java VM offers through JNI, reduced to the calls the
/// engine makes. The stand-in Device implements it; an Android build would implement it over
/// JNI. Game code does not use it directly; it goes through Bridge and its handles.
///
/// Every operation may be called from any thread and throws AndroidError for an error on the
/// Android side. Each handle that an operation returns (a class, or an object result that is
/// not null) is open until release() is called with it.
class AndroidBackend {
public:
    virtual ~AndroidBackend() = default;

    /// A handle on the class of this fully qualified name; nested classes with '$'
    /// ("android.view.WindowInsets$Type").
    virtual std::uint64_t findClass(std::string_view name) = 0;
    /// Calls a static method of the class `classHandle`. The method is found by its name, its
    /// return kind and the kinds of `args`, as a JNI method id is found by its signature.
    virtual Value callStatic(std::uint64_t classHandle, std::string_view method, ValueKind returns,
                             std::span<const Value> args) = 0;
    /// Reads a static field of the class `classHandle`, found by name and kind.
    virtual Value getStatic(std::uint64_t classHandle, std::string_view field, ValueKind kind) = 0;
    /// Calls an instance method of the object `objectHandle`, found as for callStatic().
    virtual Value call(std::uint64_t objectHandle, std::string_view method, ValueKind returns,
                       std::span<const Value> args) = 0;
    /// Closes a handle. The handle is closed even when this throws.
    virtual void release(std::uint64_t handle) = 0;
};

}  // namespace engine::android
