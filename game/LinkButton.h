#pragma once

#include <string>

#include "engine/core/Component.h"

/// Behind a button that opens the game's store page in the system browser.
class LinkButton : public engine::Component {
    PHONESTORY_COMPONENT(LinkButton)
public:
    /// The store page opened when the scene gives no other address.
    static constexpr const char* DefaultGameURL =
        "https://store.steampowered.com/search/?term=phonestory";

    /// The address of the game's store page; a setting of the scene.
    std::string gameURL = DefaultGameURL;

    /// Asks the platform to open `gameURL`; an empty address only logs the warning
    /// "Discussion URL is not set!". The platform opens http and https addresses only and
    /// refuses anything else with a warning of its own.
    void openSteam();
};
