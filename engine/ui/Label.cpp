/*
 * Stores a changed text before notifying, so listeners already read the new value; equal text
 * returns early.
 */
#include "engine/ui/Label.h"

#include "engine/core/Engine.h"
#include "engine/ui/TextChangeNotifier.h"

namespace engine::ui {

void Label::setText(std::string text) {
    if (text == text_) {
        return;
    }
    text_ = std::move(text);
    TextChangeNotifier::of(engine()).notify(*this);
}

}  // namespace engine::ui
