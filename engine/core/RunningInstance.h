#pragma once

#include <string_view>

#include <fmt/format.h>

#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "engine/core/ProcessWide.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"

namespace engine {

/// The running instance of a kind of scene component that game code reaches from anywhere
/// (the dialogue runtime, the input device manager): the first one created in an engine run,
/// until it is destroyed. A documented process-wide value (ProcessWide), fresh in every run.
/// Main thread only.
template <class T>
class RunningInstance {
public:
    /// The running instance, or null.
    static T* find() { return slot()->get(); }
    /// The running instance; throws NullReferenceError with `missing` when there is none.
    static T& get(const char* missing) {
        if (T* running = find()) {
            return *running;
        }
        throw NullReferenceError(missing);
    }
    /// From the component's onCreate: it becomes the running instance when there is none;
    /// otherwise a warning names the one that runs, and `candidate` stays idle.
    static void claim(T& candidate, std::string_view kind) {
        Ref<T>& running = *slot();
        if (running.isMissing()) {
            running = Ref<T>(candidate);
        } else if (running.get() != &candidate) {
            candidate.log().warning(fmt::format("{} already runs on '{}'; this one stays idle",
                                                kind, running->object().path()),
                                    candidate.describe());
        }
    }
    /// From the component's onDestroy.
    static void release(T& leaving) {
        Ref<T>& running = *slot();
        if (running.get() == &leaving) {
            running.reset();
        }
    }

private:
    static ProcessWide<Ref<T>>& slot() {
        static ProcessWide<Ref<T>> running;
        return running;
    }
};

}  // namespace engine
