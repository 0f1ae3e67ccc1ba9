#include "engine/ui/Element.h"

#include <typeinfo>
#include <utility>
#include <vector>

namespace engine::ui {

namespace {

/// Whether each concrete component type seen so far derives from Element. A type's answer
/// never changes, so the memo needs no reset; it is per thread, so it needs no lock. The
/// list stays as short as the number of component types in use.
struct ElementTypes {
    std::vector<std::pair<const std::type_info*, bool>> known;

    bool isElement(const Component& c) {
        const std::type_info* type = &typeid(c);
        for (const auto& [t, element] : known) {
            if (t == type) {
                return element;
            }
        }
        const bool element = dynamic_cast<const Element*>(&c) != nullptr;
        known.emplace_back(type, element);
        return element;
    }
};

thread_local ElementTypes elementTypes;

}  // namespace

Element* asElement(Component& component) {
    return elementTypes.isElement(component) ? static_cast<Element*>(&component) : nullptr;
}

const Element* asElement(const Component& component) {
    return elementTypes.isElement(component) ? static_cast<const Element*>(&component) : nullptr;
}

}  // namespace engine::ui
