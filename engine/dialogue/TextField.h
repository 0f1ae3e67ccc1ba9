#pragma once

#include <string>
#include <string_view>

#include "engine/core/Ref.h"
#include "engine/ui/Label.h"
#include "engine/ui/RichLabel.h"

namespace engine {

class SceneObject;

/// A text field of the dialogue UIs: a plain label or a rich label (or both) that shows a
/// text and is shown or hidden with its object. Set in the scene; an empty field (no label,
/// or destroyed ones) reads as the empty text, and setting it does nothing.
struct TextField {
    Ref<ui::Label> label;
    Ref<ui::RichLabel> richLabel;

    /// The labels on `object` itself.
    static TextField on(const SceneObject& object);
    /// The labels on the first object of `object`'s subtree (itself first, inactive objects
    /// included, hierarchy order) that has one, or on its descendant named `childName`.
    static TextField in(const SceneObject& object, std::string_view childName = {});

    /// The rich label's text, else the plain label's; empty without a label.
    std::string text() const;
    /// Sets the text of each label (a different text raises the text-changed notice).
    void setText(const std::string& text);
    /// True when a label's object is active in the hierarchy.
    bool isActive() const;
    /// Shows or hides the labels' objects.
    void setActive(bool active);
    explicit operator bool() const { return !label.isMissing() || !richLabel.isMissing(); }
};

}  // namespace engine
