#pragma once

#include <string>

#include "engine/core/Ref.h"
#include "engine/ui/Label.h"

namespace engine {

/// A text field of the dialogue UIs: a label that shows a text and is shown or hidden with
/// its object. Set in the scene; an empty field (no label, or a destroyed one) reads as the
/// empty text, and setting it does nothing.
struct TextField {
    Ref<ui::Label> label;

    /// The label's text; empty without a label.
    std::string text() const;
    /// Sets the label's text (a different text raises the text-changed notice).
    void setText(std::string text);
    /// True when the label's object is active in the hierarchy.
    bool isActive() const;
    /// Shows or hides the label's object.
    void setActive(bool active);
    explicit operator bool() const { return !label.isMissing(); }
};

}  // namespace engine
