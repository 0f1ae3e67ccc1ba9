/*
 * Turns caught exceptions into log text and tracks the template copy in progress, through which
 * copied references find their new targets.
 */
#include "engine/core/Ref.h"

namespace engine {

std::string describeError(std::exception_ptr error) {
    try {
        // The pointer must not be null. NullReferenceError derives from std::exception, so its
        // handler comes first to keep the prefix.
        std::rethrow_exception(error);
    } catch (const NullReferenceError& e) {
        return std::string("NullReferenceError: ") + e.what();
    } catch (const std::exception& e) {
        return e.what();
    } catch (...) {
        return "unknown error";
    }
}

}  // namespace engine

namespace engine::detail {

namespace {
// The copy in progress on the main thread; see CloneContext.
thread_local CloneContext* activeContext = nullptr;
}  // namespace

CloneContext::CloneContext() : previous_(activeContext) {
    activeContext = this;
}

CloneContext::~CloneContext() {
    // Contexts must end in reverse order of creation, or a finished one could become active again.
    activeContext = previous_;
}

std::shared_ptr<Anchor> CloneContext::find(const Anchor* from) const {
    if (from == nullptr) {
        return nullptr;
    }
    auto it = map_.find(from);
    return it == map_.end() ? nullptr : it->second;
}

CloneContext* CloneContext::active() {
    return activeContext;
}

}  // namespace engine::detail
