#pragma once

#include <utility>

namespace engine {

/// A member that a copy of its owner does not take: the copy starts with a fresh `T{}`, and
/// assigning from another keeps the value this one has. Moving moves the value.
///
/// Components are copied by the compiler's copy, so that every field, also one added later,
/// reaches a copy made from a template. What must not be copied as it is (a listener
/// connection, a handle on a playing voice, a cache built from the fields, what a copy has
/// yet to make for itself) is wrapped in this instead of being left out of a hand-written copy.
template <class T>
class NotCopied {
public:
    NotCopied() = default;
    NotCopied(const NotCopied& /*other*/) : value_() {}
    NotCopied& operator=(const NotCopied& /*other*/) { return *this; }
    NotCopied(NotCopied&&) noexcept = default;
    NotCopied& operator=(NotCopied&&) noexcept = default;
    ~NotCopied() = default;

    T& get() { return value_; }
    const T& get() const { return value_; }
    T& operator*() { return value_; }
    const T& operator*() const { return value_; }
    T* operator->() { return &value_; }
    const T* operator->() const { return &value_; }

private:
    T value_{};
};

}  // namespace engine
