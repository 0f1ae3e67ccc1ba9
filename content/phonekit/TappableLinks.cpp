/*
 * Turns a label's raycastTarget on once its text parses with links, and then leaves that label
 * alone.
 */
#include "content/phonekit/TappableLinks.h"

#include "engine/ui/RichLabel.h"

namespace content {

void TappableLinks::onUpdate() {
    engine::ui::RichLabel* text = label.get();
    if (text == nullptr || text->raycastTarget || text->text() == checked_) {
        return;
    }
    checked_ = text->text();
    text->raycastTarget = !text->parsed().links.empty();
}

}  // namespace content
