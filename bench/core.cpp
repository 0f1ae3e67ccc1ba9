// One frame of a busy scene: 10,000 updating components and 1,000 waiting routines.
// The allocation counter shows the steady state allocates nothing.
// The counting operator new below is paired with free(); GCC cannot see that they match.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

#include <atomic>
#include <cstdlib>
#include <new>

#include <benchmark/benchmark.h>

#include "engine/core/Engine.h"

namespace {
std::atomic<long> allocations{0};
}

void* operator new(std::size_t n) {
    allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(n == 0 ? 1 : n)) {
        return p;
    }
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}

namespace {

struct Ticker : engine::Component {
    PHONESTORY_COMPONENT(Ticker)
public:
    long ticks = 0;
    void onUpdate() override { ++ticks; }
};

struct Waiter : engine::Component {
    PHONESTORY_COMPONENT(Waiter)
public:
    engine::Routine waitLong() { co_await engine::WaitForSeconds{1e9}; }
};

void BM_FrameWithManyComponentsAndRoutines(benchmark::State& state) {
    engine::Engine e;
    for (int i = 0; i < 100; ++i) {
        auto& group = e.createObject("Group");
        for (int k = 0; k < 100; ++k) {
            e.createObject("Item", &group).addComponent<Ticker>();
        }
    }
    auto& waiters = e.createObject("Waiters");
    auto& w = waiters.addComponent<Waiter>();
    for (int i = 0; i < 1000; ++i) {
        w.startRoutine(w.waitLong());
    }
    for (int i = 0; i < 3; ++i) {
        e.step(0.016);  // start everything, settle capacities
    }
    const long before = allocations.load();
    for (auto _ : state) {
        e.step(0.016);
    }
    state.counters["allocations_per_frame"] =
        static_cast<double>(allocations.load() - before) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_FrameWithManyComponentsAndRoutines)->Unit(benchmark::kMicrosecond);

}  // namespace
