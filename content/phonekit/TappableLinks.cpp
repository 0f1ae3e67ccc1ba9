#include "content/phonekit/TappableLinks.h"

#include "engine/ui/RichLabel.h"

namespace content {

void TappableLinks::onUpdate() {
    if (engine::ui::RichLabel* text = label.get(); text != nullptr && !text->raycastTarget) {
        text->raycastTarget = !text->parsed().links.empty();
    }
}

}  // namespace content
