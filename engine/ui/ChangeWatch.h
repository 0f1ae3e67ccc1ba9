#pragma once

#include <bit>
#include <cstdint>
#include <vector>

#include "engine/ui/Geometry.h"
#include "engine/ui/RectTransform.h"

namespace engine::ui {

/// Tells a layout whether anything that decides its arrangement changed since it last
/// arranged, so that an unchanged layout costs a comparison instead of an arrangement.
///
/// Rectangle transforms are plain data that anyone may write, so nothing can flag a change as
/// it happens; instead the layout lists the values it reads (and those it writes) each frame
/// between begin() and changed(), always in the same order, and after arranging lists them
/// again and keep()s that list. The next frame's list is compared with the kept one value by
/// value, by their bits (a NaN that stays equals itself). A watch that has kept nothing finds
/// a change. Listing allocates nothing once the list has reached its length.
///
/// A component holds its watch in NotCopied: a copy made from a template starts without a
/// kept list and so arranges at its first look.
class ChangeWatch {
public:
    /// Starts a new list of the values now.
    void begin() { now_.clear(); }

    void add(std::uint64_t value) { now_.push_back(value); }
    void add(float value) { add(static_cast<std::uint64_t>(std::bit_cast<std::uint32_t>(value))); }
    void add(bool value) { add(static_cast<std::uint64_t>(value ? 1 : 0)); }
    void add(int value) { add(static_cast<std::uint64_t>(static_cast<std::uint32_t>(value))); }
    void add(Vec2 value) {
        add(value.x);
        add(value.y);
    }
    /// An identity (which child, which label); the pointer is never followed.
    void add(const void* identity) {
        add(static_cast<std::uint64_t>(std::bit_cast<std::uintptr_t>(identity)));
    }
    /// Every field of a rectangle transform (anchors, pivot, position, size, scale).
    void add(const RectTransform& rect) {
        add(rect.anchorMin);
        add(rect.anchorMax);
        add(rect.pivot);
        add(rect.anchoredPosition);
        add(rect.sizeDelta);
        add(rect.localScale);
    }

    /// Whether the list made since begin() differs from the kept one (always, with none kept).
    bool changed() const { return !kept_ || now_ != values_; }
    /// Keeps the list made since begin() to compare the next ones with.
    void keep() {
        values_.swap(now_);
        kept_ = true;
    }
    /// Drops the kept list: the next look finds a change.
    void forget() { kept_ = false; }

private:
    std::vector<std::uint64_t> now_;
    std::vector<std::uint64_t> values_;
    bool kept_ = false;
};

}  // namespace engine::ui
