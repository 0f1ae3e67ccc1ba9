/*
 * Covers who hears a Signal when connections end in the middle of an emit, at the end of a scope
 * or around an exception.
 */
#include "engine/core/Signal.h"

#include <stdexcept>
#include <vector>

#include <gtest/gtest.h>

namespace engine {
namespace {

TEST(Signal, ScopedConnectionsAndDisconnectDuringEmit) {
    Signal<int> s;
    std::vector<int> seen;
    Connection second;
    auto first = s.connect([&](int v) {
        seen.push_back(v);
        second.disconnect();
    });
    // Connected after the first listener and so called after it: by then it is disconnected, and
    // -1 is not recorded.
    second = s.connect([&](int v) { seen.push_back(-v); });
    s.emit(1);
    EXPECT_EQ(seen, (std::vector<int>{1}));
    {
        auto scoped = s.connect([&](int v) { seen.push_back(v * 10); });
        s.emit(2);
    }
    s.emit(3);
    EXPECT_EQ(seen, (std::vector<int>{1, 2, 20, 3}));
    EXPECT_EQ(s.listenerCount(), 1u);
}

TEST(Signal, AThrowingListenerStillLetsTheListBeTidied) {
    Signal<> s;
    Connection gone = s.connect([] {});
    auto thrower = s.connect([&] {
        gone.disconnect();
        throw std::runtime_error("listener failed");
    });
    // The exception passes through emit(), yet the listener dropped just before the throw is no
    // longer counted.
    EXPECT_THROW(s.emit(), std::runtime_error);
    EXPECT_EQ(s.listenerCount(), 1u);
    thrower.disconnect();
    EXPECT_EQ(s.listenerCount(), 0u);
}

}  // namespace
}  // namespace engine
