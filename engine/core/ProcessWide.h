#pragma once

#include <cstdint>
#include <optional>

namespace engine {

/// The number of the engine run in progress; it grows by one each time an Engine is made.
std::uint64_t currentEngineRun();

/// A value the game keeps at class level (a shared instance, the bar states, a static
/// event). It reads as a fresh `T{}` in every new engine run, so tests never see what an
/// earlier run left behind. Main thread only.
template <class T>
class ProcessWide {
public:
    T& get() {
        if (!value_ || run_ != currentEngineRun()) {
            value_.emplace();
            run_ = currentEngineRun();
        }
        return *value_;
    }
    T& operator*() { return get(); }
    T* operator->() { return &get(); }

private:
    std::optional<T> value_;
    std::uint64_t run_ = 0;
};

}  // namespace engine
