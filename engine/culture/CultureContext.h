#pragma once

#include <memory>
#include <utility>

#include "engine/culture/Culture.h"
#include "engine/culture/LocalClock.h"

namespace engine {

/// The engine run's current culture and local clock, held as an engine service
/// (`engine.service<CultureContext>()`). The host chooses both at start: the player takes
/// the culture from the environment (or --culture) and the system clock; tests set a culture
/// and a ManualLocalClock.
class CultureContext {
public:
    explicit CultureContext(
        Culture current = Culture::fromEnvironment(),
        std::unique_ptr<LocalClock> clock = std::make_unique<SystemLocalClock>())
        : current_(std::move(current)), clock_(std::move(clock)) {}

    const Culture& current() const { return current_; }
    void setCurrent(Culture culture) { current_ = std::move(culture); }
    static Culture invariant() { return Culture::invariant(); }

    LocalClock& clock() const { return *clock_; }
    void setClock(std::unique_ptr<LocalClock> clock) { clock_ = std::move(clock); }
    /// The local date and time now.
    DateTime now() const { return clock_->now(); }

private:
    Culture current_;
    std::unique_ptr<LocalClock> clock_;
};

}  // namespace engine
