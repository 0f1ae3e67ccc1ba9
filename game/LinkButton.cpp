/*
 * Hands the configured address to the platform, or warns when empty.
 */
#include "LinkButton.h"

#include "engine/core/Engine.h"

void LinkButton::openSteam() {
    if (gameURL.empty()) {
        log().warning("Discussion URL is not set!", describe());
        return;
    }
    engine().application().openURL(gameURL);
}
