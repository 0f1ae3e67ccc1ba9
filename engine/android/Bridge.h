#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/android/AndroidBackend.h"
#include "engine/android/AndroidValue.h"

namespace engine::android {

/// What every bridge handle shares: an open handle in the Android side's table, closed by an
/// explicit release() or, as a safety net, by the destructor. Move-only.
///
/// Game code releases its handles itself, the last acquired first, also when a call failed
/// (a `try`/`catch` or scope guard around the calls). The backend must outlive its handles.
class AndroidHandle {
public:
    AndroidHandle(const AndroidHandle&) = delete;
    AndroidHandle& operator=(const AndroidHandle&) = delete;

    /// Closes the handle. A second release does nothing. Throws AndroidError when the Android
    /// side reports an error; the handle is closed all the same.
    void release();
    /// True once released (or moved from); a null object counts as released.
    bool isReleased() const { return handle_ == 0; }

protected:
    AndroidHandle() = default;
    AndroidHandle(AndroidBackend* backend, std::uint64_t handle)
        : backend_(backend), handle_(handle) {}
    AndroidHandle(AndroidHandle&& other) noexcept;
    AndroidHandle& operator=(AndroidHandle&& other) noexcept;
    /// Releases quietly a handle that is still open.
    ~AndroidHandle();

    /// The handle for a call of `member`; throws AndroidError (java.lang.NullPointerException)
    /// for a null or released handle.
    std::uint64_t openHandle(std::string_view member) const;

    AndroidBackend* backend_ = nullptr;
    std::uint64_t handle_ = 0;
};

class AndroidObject;

namespace detail {
// The argument kinds a Java call takes from C++: int (std::int32_t), boolean, an object
// (null when released or null), a runnable. Anything else does not compile: convert
// unsigned values such as colours explicitly to std::int32_t.
Value argument(std::int32_t value);
Value argument(bool value);
Value argument(const AndroidObject& object);
Value argument(const Runnable& runnable);
template <typename T>
Value argument(const T&) = delete;

template <typename R>
constexpr ValueKind returnKind();
template <typename R>
R result(AndroidBackend* backend, Value value);
}  // namespace detail

/// A Java object: a handle on it, or null. Results of calls that return objects come back as
/// new handles, each of which must be released.
class AndroidObject : public AndroidHandle {
public:
    /// Java's null.
    AndroidObject() = default;
    AndroidObject(AndroidObject&&) noexcept = default;
    AndroidObject& operator=(AndroidObject&&) noexcept = default;
    ~AndroidObject() = default;

    bool isNull() const { return handle_ == 0; }

    /// Calls the instance method `method` with `args` and returns its result as `R`: void,
    /// std::int32_t, bool or AndroidObject. Throws AndroidError for an error on the Android
    /// side, a method that does not take these arguments or return `R`, or a null or released
    /// object (java.lang.NullPointerException).
    template <typename R = void, typename... Args>
    R call(std::string_view method, const Args&... args) {
        const std::vector<Value> values{detail::argument(args)...};
        const std::uint64_t self = openHandle(method);
        return detail::result<R>(backend_,
                                 backend_->call(self, method, detail::returnKind<R>(), values));
    }

private:
    friend class AndroidClass;
    template <typename R>
    friend R detail::result(AndroidBackend*, Value);
    friend Value detail::argument(const AndroidObject&);
    AndroidObject(AndroidBackend* backend, std::uint64_t handle) : AndroidHandle(backend, handle) {}
};

/// A Java class, found by name through Bridge::findClass().
class AndroidClass : public AndroidHandle {
public:
    AndroidClass(AndroidClass&&) noexcept = default;
    AndroidClass& operator=(AndroidClass&&) noexcept = default;
    ~AndroidClass() = default;

    /// The fully qualified name it was found by.
    const std::string& name() const { return name_; }

    /// Calls the static method `method`; as AndroidObject::call().
    template <typename R = void, typename... Args>
    R callStatic(std::string_view method, const Args&... args) {
        const std::vector<Value> values{detail::argument(args)...};
        const std::uint64_t self = openHandle(method);
        return detail::result<R>(
            backend_, backend_->callStatic(self, method, detail::returnKind<R>(), values));
    }

    /// Reads the static field `field` as `T`: std::int32_t, bool or AndroidObject.
    template <typename T>
    T getStatic(std::string_view field) {
        const std::uint64_t self = openHandle(field);
        return detail::result<T>(backend_,
                                 backend_->getStatic(self, field, detail::returnKind<T>()));
    }

private:
    friend class Bridge;
    AndroidClass(AndroidBackend* backend, std::uint64_t handle, std::string name)
        : AndroidHandle(backend, handle), name_(std::move(name)) {}
    std::string name_;
};

/// The engine's way into Android: handles on classes by name, from which static fields
/// (such as the running activity) and methods lead to objects.
class Bridge {
public:
    /// The backend must outlive the bridge and every handle it gives out.
    explicit Bridge(AndroidBackend& backend) : backend_(&backend) {}

    /// A handle on a class; throws AndroidError (java.lang.ClassNotFoundException, or Android
    /// absent) when there is none.
    AndroidClass findClass(std::string_view name);

private:
    AndroidBackend* backend_;
};

namespace detail {

template <typename R>
constexpr ValueKind returnKind() {
    if constexpr (std::is_void_v<R>) {
        return ValueKind::Void;
    } else if constexpr (std::is_same_v<R, std::int32_t>) {
        return ValueKind::Int;
    } else if constexpr (std::is_same_v<R, bool>) {
        return ValueKind::Bool;
    } else {
        static_assert(std::is_same_v<R, AndroidObject>,
                      "bridge results are void, std::int32_t, bool or AndroidObject");
        return ValueKind::Object;
    }
}

/// Throws AndroidError when the backend answered with another kind than asked for.
void expectKind(const Value& value, ValueKind kind);

template <typename R>
R result(AndroidBackend* backend, Value value) {
    expectKind(value, returnKind<R>());
    if constexpr (std::is_void_v<R>) {
        return;
    } else if constexpr (std::is_same_v<R, AndroidObject>) {
        return AndroidObject(backend, std::get<ObjectRef>(value).handle);
    } else {
        return std::get<R>(value);
    }
}

}  // namespace detail

}  // namespace engine::android
