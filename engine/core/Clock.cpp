/*
 * Turns steady-clock nanoseconds into seconds since construction, subtracting as integers first so
 * that a large tick count costs no precision.
 */
#include "engine/core/Clock.h"

#include <chrono>

namespace engine {

namespace {
long long ticks() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}
}  // namespace

SystemClock::SystemClock() : start_(ticks()) {}

double SystemClock::now() const {
    return static_cast<double>(ticks() - start_) * 1e-9;
}

}  // namespace engine
