#include "Scripts/TMP_ClickTest.h"

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"

void TMP_ClickTest::onCreate() {
    log().info("[TMP_ClickTest] Listening for clicks on " + object().name(), describe());
}

void TMP_ClickTest::onPointerClick(engine::ui::PointerEventData& event) {
    // fmt ignores the process locale, so the numbers always read with a point.
    log().info(fmt::format("[TMP_ClickTest] CLICK on {} pos=({:.2f}, {:.2f})", object().name(),
                           event.position.x, event.position.y),
               describe());
}
