#include "engine/ui/Element.h"

#include <cstddef>
#include <cstdint>
#include <typeinfo>

namespace engine::ui {

namespace {

/// Whether each concrete component type seen so far derives from Element. A type's answer
/// never changes, so the memo needs no reset; it is per thread, so it needs no lock. Asked
/// for every component of every object a canvas walk passes, several times a frame, so it is
/// a table addressed by the type's identity rather than a list to search, and plain data that
/// a thread reaches without a guard for its construction. When the table is full (more types
/// than any scene has), a type not in it is answered by dynamic_cast every time.
struct ElementTypes {
    struct Slot {
        const std::type_info* type;
        bool element;
    };
    static constexpr std::size_t Size = 256;
    Slot slots[Size];

    bool isElement(const Component& c) {
        const std::type_info* type = &typeid(c);
        // The top bits of a multiplicative hash: type_info objects are aligned, so their
        // addresses' low bits say nothing.
        const std::size_t start = static_cast<std::size_t>(
            (reinterpret_cast<std::uintptr_t>(type) * 0x9E3779B97F4A7C15ull) >> 56);
        for (std::size_t probe = 0; probe < Size; ++probe) {
            Slot& slot = slots[(start + probe) % Size];
            if (slot.type == type) {
                return slot.element;
            }
            if (slot.type == nullptr) {
                slot = {type, dynamic_cast<const Element*>(&c) != nullptr};
                return slot.element;
            }
        }
        return dynamic_cast<const Element*>(&c) != nullptr;
    }
};

thread_local ElementTypes elementTypes{};

}  // namespace

Element* asElement(Component& component) {
    return elementTypes.isElement(component) ? static_cast<Element*>(&component) : nullptr;
}

const Element* asElement(const Component& component) {
    return elementTypes.isElement(component) ? static_cast<const Element*>(&component) : nullptr;
}

}  // namespace engine::ui
