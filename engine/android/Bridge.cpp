/*
 * Implements the ownership of bridge handles and the checks around each call. A handle number of 0
 * means that there is nothing to release, so moving and releasing both set it to 0.
 */
#include "engine/android/Bridge.h"

#include <utility>

namespace engine::android {

AndroidHandle::AndroidHandle(AndroidHandle&& other) noexcept
    : backend_(other.backend_), handle_(std::exchange(other.handle_, 0)) {}

AndroidHandle& AndroidHandle::operator=(AndroidHandle&& other) noexcept {
    if (this != &other) {
        if (handle_ != 0) {
            try {
                backend_->release(handle_);
            } catch (const AndroidError&) {
                // The handle is closed all the same; an assignment has no one to tell.
            }
        }
        // The old handle was released through its own backend above; only now may backend_ change,
        // as the two handles can belong to different backends.
        backend_ = other.backend_;
        handle_ = std::exchange(other.handle_, 0);
    }
    return *this;
}

AndroidHandle::~AndroidHandle() {
    if (handle_ != 0) {
        try {
            backend_->release(handle_);
        } catch (const AndroidError&) {
            // As above: a destructor cannot report it, and the handle is closed.
        }
    }
}

void AndroidHandle::release() {
    if (handle_ != 0) {
        // Zeroed before the backend is called, so if that throws, the destructor does not release
        // the same handle again.
        backend_->release(std::exchange(handle_, 0));
    }
}

std::uint64_t AndroidHandle::openHandle(std::string_view member) const {
    if (handle_ == 0) {
        throw AndroidError("java.lang.NullPointerException: " + std::string(member) +
                           " used on a null or released handle");
    }
    return handle_;
}

AndroidClass Bridge::findClass(std::string_view name) {
    return AndroidClass(backend_, backend_->findClass(name), std::string(name));
}

namespace detail {

Value argument(std::int32_t value) {
    return value;
}
Value argument(bool value) {
    return value;
}
// A released or moved-from object has handle 0 and so arrives as Java's null.
Value argument(const AndroidObject& object) {
    return ObjectRef{object.handle_};
}
Value argument(const Runnable& runnable) {
    return runnable;
}

// result() calls this before std::get, so a wrong answer surfaces as AndroidError and not as
// std::bad_variant_access.
void expectKind(const Value& value, ValueKind kind) {
    if (kindOf(value) != kind) {
        throw AndroidError("java.lang.ClassCastException: the Android side answered with " +
                           std::string(toString(kindOf(value))) + " where " +
                           std::string(toString(kind)) + " was asked for");
    }
}

}  // namespace detail

}  // namespace engine::android
