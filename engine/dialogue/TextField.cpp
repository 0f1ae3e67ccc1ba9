/*
 * Finds the labels that make up a dialogue text field and reads, writes, shows or hides them
 * together. A subtree search picks one object, and both labels are then taken from that same
 * object. Each access fetches the labels again through their Ref and tests for null, so the field
 * may outlive them.
 */
#include "engine/dialogue/TextField.h"

#include <functional>

#include "engine/core/SceneObject.h"

namespace engine {
namespace {

// The first object of the subtree, in hierarchy order, for which `test` holds.
const SceneObject* findInSubtree(const SceneObject& object,
                                 const std::function<bool(const SceneObject&)>& test) {
    // The object is tested before its children, and each child's subtree is finished before the
    // next child, so the first match in hierarchy order wins.
    if (test(object)) {
        return &object;
    }
    for (std::size_t i = 0; i < object.childCount(); ++i) {
        if (const SceneObject* found = findInSubtree(object.child(i), test)) {
            return found;
        }
    }
    return nullptr;
}

}  // namespace

TextField TextField::on(const SceneObject& object) {
    return {Ref<ui::Label>(object.getComponent<ui::Label>()),
            Ref<ui::RichLabel>(object.getComponent<ui::RichLabel>())};
}

TextField TextField::in(const SceneObject& object, std::string_view childName) {
    const SceneObject* found = findInSubtree(object, [&](const SceneObject& o) {
        if (!childName.empty()) {
            // The root is excluded by address, so it never matches by name. The name alone
            // decides: a named descendant without labels ends the search and gives an empty field.
            return &o != &object && o.name() == childName;
        }
        return o.getComponent<ui::Label>() != nullptr || o.getComponent<ui::RichLabel>() != nullptr;
    });
    return found != nullptr ? on(*found) : TextField{};
}

std::string TextField::text() const {
    if (const ui::RichLabel* rich = richLabel.get()) {
        return rich->text();
    }
    if (const ui::Label* plain = label.get()) {
        return plain->text();
    }
    return {};
}

void TextField::setText(const std::string& text) {
    if (ui::RichLabel* rich = richLabel.get()) {
        rich->setText(text);
    }
    if (ui::Label* plain = label.get()) {
        plain->setText(text);
    }
}

bool TextField::isActive() const {
    const ui::RichLabel* rich = richLabel.get();
    const ui::Label* plain = label.get();
    return (rich != nullptr && rich->object().activeInHierarchy()) ||
           (plain != nullptr && plain->object().activeInHierarchy());
}

void TextField::setActive(bool active) {
    if (ui::RichLabel* rich = richLabel.get()) {
        rich->object().setActive(active);
    }
    if (ui::Label* plain = label.get()) {
        plain->object().setActive(active);
    }
}

}  // namespace engine
