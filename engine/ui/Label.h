#pragma once

#include <string>

#include "engine/ui/Graphic.h"

namespace engine::ui {

/// Where a label's text sits in its rectangle.
enum class LabelAlignment {
    TopLeft,
    Top,
    TopRight,
    Left,
    Center,
    Right,
    BottomLeft,
    Bottom,
    BottomRight,
};

/// A plain text label: the text, how big and where in its rectangle. It only holds the data;
/// the renderer lays it out. The text colour is `color`.
///
/// Setting a different text raises the engine's TextChangeNotifier with this label, inside the
/// call. The other fields are plain data.
class Label : public Graphic {
    PHONESTORY_COMPONENT(Label)
public:
    Label() = default;
    /// A label that starts with `text` (raises nothing).
    explicit Label(std::string text) : text_(std::move(text)) {}

    /// Em size in canvas units.
    float fontSize = 36.0f;
    LabelAlignment alignment = LabelAlignment::TopLeft;
    /// Wrap lines at the rectangle's width.
    bool wordWrap = true;

    const std::string& text() const { return text_; }
    /// Sets the text; when it differs, tells the TextChangeNotifier. The label must be attached
    /// to an object.
    void setText(std::string text);

private:
    std::string text_;
};

}  // namespace engine::ui
