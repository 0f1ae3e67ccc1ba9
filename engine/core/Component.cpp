/*
 * Implements the component base as a thin layer over the engine: destruction, routines and timed
 * calls are handed on through engine(), which throws NullReferenceError while the component has no
 * owner. setEnabled() and describe() check for an owner themselves and work without one.
 */
#include "engine/core/Component.h"

#include <fmt/core.h>

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"

namespace engine {

Component::Component() : anchor_(std::make_shared<detail::Anchor>()) {
    anchor_->component = this;
}

Component::Component(const Component& other) : enabled_(other.enabled_) {
    // During instantiate(), Engine::copyShell has already mapped an anchor for this copy, so
    // references into the template can lead to it. A copy made outside such a context gets a new
    // anchor below.
    if (auto* ctx = detail::CloneContext::active()) {
        anchor_ = ctx->find(other.anchor_.get());
    }
    if (!anchor_) {
        anchor_ = std::make_shared<detail::Anchor>();
    }
    anchor_->component = this;
}

Component::~Component() {
    // Others may share the anchor and outlive the component; the cleared pointer tells them it is
    // gone.
    if (anchor_ && anchor_->component == this) {
        anchor_->component = nullptr;
    }
}

SceneObject& Component::object() const {
    if (owner_ == nullptr) {
        throw NullReferenceError("component is not attached to a scene object");
    }
    return *owner_;
}

Engine& Component::engine() const {
    return object().engine();
}

Log& Component::log() const {
    return engine().log();
}

void Component::setEnabled(bool on) {
    if (enabled_ == on) {
        return;
    }
    // Stored before the sync, because syncComponent() compares this flag with live_ to choose the
    // hook.
    enabled_ = on;
    if (owner_ != nullptr) {
        owner_->engine().syncComponent(*this);
    }
}

void Component::destroy() {
    engine().requestDestroy(*this);
}

RoutineHandle Component::startRoutine(Routine routine) {
    return engine().routines().start(*this, std::move(routine));
}

void Component::stopRoutine(const RoutineHandle& handle) {
    engine().routines().stop(handle);
}

void Component::stopAllRoutines() {
    engine().routines().stopAll(*this);
}

void Component::invoke(std::string name, double delaySeconds, std::function<void()> fn) {
    engine().routines().invoke(*this, std::move(name), delaySeconds, std::move(fn));
}

void Component::cancelInvoke(std::string_view name) {
    engine().routines().cancelInvoke(*this, name);
}

bool Component::isInvoking(std::string_view name) const {
    return engine().routines().isInvoking(*this, name);
}

std::string Component::describe() const {
    if (owner_ == nullptr) {
        return std::string(typeName());
    }
    return fmt::format("{} on '{}'", typeName(), owner_->path());
}

}  // namespace engine
