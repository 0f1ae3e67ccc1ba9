/*
 * Drives a tree of scene objects through frames: each frame reads the clock, delivers queued
 * input, starts and updates components from one flat list, then carries out deferred destructions
 * and scene loads. Ownership lies in the tree, where scenes hold roots and objects hold children
 * and components; the flat list has bare pointers, which must be nulled before a component is
 * freed. Creating, copying and loading objects end in refresh, which works out the active flags
 * and lets syncComponent run the hooks that follow. Destroying an object uses the same path for
 * onDisable. Hook exceptions are caught and logged.
 */
#include "engine/core/Engine.h"

#include <algorithm>
#include <cassert>

#include <fmt/core.h>

#include "engine/core/ProcessWide.h"

namespace engine {

namespace {

constexpr const char* LogContext = "Engine";

// Process-wide: the engine of the run in progress and the number of that run.
Engine* runningEngine = nullptr;
std::uint64_t engineRun = 0;

std::vector<Ref<SceneObject>> snapshot(const std::vector<std::unique_ptr<SceneObject>>& objects) {
    std::vector<Ref<SceneObject>> out;
    out.reserve(objects.size());
    for (const auto& o : objects) {
        out.emplace_back(o.get());
    }
    return out;
}

}  // namespace

std::uint64_t currentEngineRun() {
    return engineRun;
}

// ownClock_ is declared before clock_ and so is set first, which lets clock_ take its address
// here. Swapping those two members would leave clock_ reading an unset pointer.
Engine::Engine(EngineOptions options)
    : ownClock_(options.clock == nullptr ? std::make_unique<ManualClock>() : nullptr),
      clock_(options.clock != nullptr ? options.clock : ownClock_.get()),
      random_(options.seed),
      application_(log_),
      scheduler_(*this),
      active_(std::make_unique<Scene>("")) {
    assert(runningEngine == nullptr && "one engine runs at a time");
    runningEngine = this;
    ++engineRun;
    log_.setEcho(options.echoLog);
    application_.setPlatform(options.platform);
    lastNow_ = clock_->now();
}

Engine::~Engine() {
    // Scene objects go first, with their hooks, while every service is still there.
    for (Scene* s : {active_.get(), &kept_}) {
        while (!s->roots_.empty()) {
            destroyNow(*s->roots_.back());
        }
    }
    // Last added first: a service may use those added before it.
    while (!services_.empty()) {
        services_.pop_back();
    }
    if (runningEngine == this) {
        runningEngine = nullptr;
    }
}

Engine* Engine::current() {
    return runningEngine;
}

// Frames ---------------------------------------------------------------------------------

void Engine::frame() {
    inFrame_ = true;
    const double now = clock_->now();
    double real = std::max(0.0, now - lastNow_);
    lastNow_ = now;
    // lastNow_ has already moved on, so time above the cap is dropped, not made up later. With a
    // cap of 0.1 and a scale of 0.5, a 2 second stall gives an unscaledDeltaTime of 0.1 and a
    // deltaTime of 0.05. A cap of zero or less switches this off.
    if (time_.maximumDeltaTime > 0 && real > time_.maximumDeltaTime) {
        real = time_.maximumDeltaTime;
    }
    ++time_.frameCount;
    time_.unscaledDeltaTime = real;
    time_.unscaledTime += real;
    time_.deltaTime = real * time_.timeScale;
    time_.time += time_.deltaTime;

    // Input: focus and pause first, then the host's input listeners.
    auto events = std::move(pendingFocus_);
    // A moved-from vector has no promised contents, hence the clear. Changes queued by a hook
    // during delivery land in the emptied queue and wait for the next frame.
    pendingFocus_.clear();
    for (const auto& event : events) {
        const bool value = event.second;
        if (event.first) {
            application_.focused_ = value;
            broadcast([value](Component& c) { c.onFocus(value); }, "onFocus");
        } else {
            application_.paused_ = value;
            broadcast([value](Component& c) { c.onPause(value); }, "onPause");
        }
    }
    inputPhase_.emit();

    // By index with the size read each time: a hook may attach components, which can reallocate
    // the vector, and those added here still start in this frame. Null slots are components
    // already freed.
    for (std::size_t i = 0; i < components_.size(); ++i) {
        Component* c = components_[i];
        if (c != nullptr && c->live_ && !c->started_ && !c->destroyRequested_ &&
            !c->owner_->destroyRequested_) {
            // Set before the hook, so an onStart that throws isn't run again; the component still
            // goes on to update.
            c->started_ = true;
            runHook(*c, "onStart", &Component::onStart);
        }
    }
    // A second pass, so the onStart hooks of this frame are done before the first onUpdate. A
    // component first enabled by another's onUpdate has started_ false and is passed over until
    // the next frame starts it.
    for (std::size_t i = 0; i < components_.size(); ++i) {
        Component* c = components_[i];
        if (c != nullptr && c->live_ && c->started_ && !c->destroyRequested_ &&
            !c->owner_->destroyRequested_) {
            runHook(*c, "onUpdate", &Component::onUpdate);
        }
    }
    scheduler_.tick();
    renderPhase_.emit();
    endOfFrame();
    inFrame_ = false;
}

void Engine::step(double delta) {
    if (ownClock_) {
        ownClock_->advance(delta);
    }
    frame();
}

void Engine::advance(double seconds, double frameDelta) {
    if (frameDelta <= 0) {
        return;
    }
    // Whole frames as long as they fit; a remainder below a microsecond is rounding noise.
    double left = seconds;
    // Asking for 0.25 seconds in frames of 0.1 gives steps of 0.1, 0.1 and 0.05. Zero or negative
    // seconds run no frame.
    while (left > 1e-9) {
        const double d = std::min(frameDelta, left);
        step(d);
        left -= d;
    }
}

Connection Engine::onPhase(FramePhase phase, std::function<void()> fn) {
    const char* name = phase == FramePhase::Input ? "the input phase" : "the render phase";
    return (phase == FramePhase::Input ? inputPhase_ : renderPhase_)
        .connect(guarded(name, std::move(fn)));
}

Connection Engine::onQuitting(std::function<void()> fn) {
    return quitting_.connect(guarded("the quit", std::move(fn)));
}

// Keeps name as a bare pointer, so it must last as long as the connection; the callers here pass
// string literals.
std::function<void()> Engine::guarded(const char* name, std::function<void()> fn) {
    // Guarded one by one: a failing host listener must not cut the frame or the quit short.
    return [this, name, fn = std::move(fn)] {
        try {
            fn();
        } catch (...) {
            log_.error(fmt::format("{} in {}", describeError(std::current_exception()), name),
                       LogContext);
        }
    };
}

void Engine::setFocus(bool focused) {
    pendingFocus_.push_back({true, focused});
}

void Engine::setPause(bool paused) {
    pendingFocus_.push_back({false, paused});
}

void Engine::broadcastQuit() {
    broadcast([](Component& c) { c.onQuit(); }, "onQuit");
    quitting_.emit();
}

void Engine::broadcast(const std::function<void(Component&)>& fn, const char* hook) {
    for (std::size_t i = 0; i < components_.size(); ++i) {
        Component* c = components_[i];
        if (c == nullptr || !c->live_) {
            continue;
        }
        try {
            fn(*c);
        } catch (...) {
            logHookError(*c, hook);
        }
    }
}

void Engine::runHook(Component& c, const char* hook, void (Component::*fn)()) {
    try {
        (c.*fn)();
    } catch (...) {
        logHookError(c, hook);
    }
}

// Call this from inside a catch block: std::current_exception() is null elsewhere.
void Engine::logHookError(Component& c, const char* hook) {
    const std::string context = c.describe();
    log_.error(fmt::format("{} in {}: {}", describeError(std::current_exception()), hook, context),
               context);
}

// Lifecycle ------------------------------------------------------------------------------

void Engine::notifyChildrenChanged(SceneObject& parent) {
    for (std::size_t i = 0; i < parent.components_.size(); ++i) {
        Component& c = *parent.components_[i];
        if (c.live_ && !hooksSuspended()) {
            runHook(c, "onChildrenChanged", &Component::onChildrenChanged);
        }
    }
}

void Engine::registerComponent(Component& c) {
    c.registryIndex_ = components_.size();
    components_.push_back(&c);
}

void Engine::unregisterComponent(Component& c) {
    // The slot must really hold this component, so a second call does nothing. It is nulled, not
    // erased, because the loops in frame and broadcast may be walking the list and would skip a
    // neighbour if it shifted.
    if (c.registryIndex_ < components_.size() && components_[c.registryIndex_] == &c) {
        components_[c.registryIndex_] = nullptr;
        ++freedSlots_;
    }
}

void Engine::refresh(SceneObject& o) {
    // A root counts as having an active parent. An object switched on under an inactive parent is
    // still inactive here, and dying_ overrides both, which is how destroyNow turns a subtree off.
    const bool parentActive = o.parent_ == nullptr || o.parent_->activeInHierarchy_;
    o.activeInHierarchy_ = parentActive && o.activeSelf_ && !o.dying_;
    // Components by index: hooks may add more, which then get their hooks too. Children from
    // a snapshot: a hook may move one away (to another parent, or kept across loads), which
    // must not make the walk skip its next sibling.
    for (std::size_t i = 0; i < o.components_.size(); ++i) {
        syncComponent(*o.components_[i]);
    }
    if (o.children_.size() == 1) {
        refresh(*o.children_[0]);  // no sibling to skip
    } else if (!o.children_.empty()) {
        for (const auto& child : snapshot(o.children_)) {
            if (SceneObject* c = child.get()) {
                refresh(*c);
            }
        }
    }
}

void Engine::syncComponent(Component& c) {
    // During a scene build refresh still computes the flags but the hooks wait; loadSceneNow
    // refreshes the new roots afterwards.
    if (c.freed_ || hooksSuspended() || c.owner_ == nullptr) {
        return;
    }
    SceneObject& o = *c.owner_;
    if (o.activeInHierarchy_ && !c.created_) {
        // Set before the hook: if onCreate leads back here through another refresh, it must not
        // run a second time.
        c.created_ = true;
        runHook(c, "onCreate", &Component::onCreate);
    }
    // Re-read: onCreate may have changed any of it.
    const bool wanted = c.created_ && c.enabled_ && o.activeInHierarchy_ && !o.dying_ && !c.freed_;
    if (wanted && !c.live_) {
        c.live_ = true;
        runHook(c, "onEnable", &Component::onEnable);
    } else if (!wanted && c.live_) {
        c.live_ = false;
        runHook(c, "onDisable", &Component::onDisable);
    }
    // Goes by the object, not the component: disabling a component alone leaves its routines as
    // they are here.
    if (!o.activeInHierarchy_) {
        scheduler_.stopAll(c);
    }
}

// Scenes ---------------------------------------------------------------------------------

void Engine::registerScene(std::string name, SceneBuilder builder) {
    builders_[std::move(name)] = std::move(builder);
}

bool Engine::hasScene(std::string_view name) const {
    return builders_.find(name) != builders_.end();
}

void Engine::loadScene(std::string_view name) {
    if (!hasScene(name)) {
        log_.error(fmt::format("Scene '{}' couldn't be loaded: no such scene is registered", name),
                   LogContext);
        return;
    }
    if (inFrame_) {
        // One slot, so of several requests in a frame the last wins.
        pendingLoad_ = std::string(name);
    } else {
        loadSceneNow(std::string(name));
    }
}

void Engine::loadSceneNow(const std::string& name) {
    while (!active_->roots_.empty()) {
        destroyNow(*active_->roots_.back());
    }
    active_->name_ = name;
    ++buildDepth_;
    try {
        builders_.at(name)(*this);
    } catch (...) {
        // A failed build isn't undone: objects made before the exception stay, get their hooks
        // below, and sceneLoaded_ is still raised.
        log_.error(fmt::format("building scene '{}' failed: {}", name,
                               describeError(std::current_exception())),
                   LogContext);
    }
    --buildDepth_;
    // From a snapshot: a root that a hook keeps across loads leaves this list.
    for (const auto& root : snapshot(active_->roots_)) {
        if (SceneObject* r = root.get()) {
            refresh(*r);
        }
    }
    sceneLoaded_.emit(name);
}

SceneObject& Engine::createObject(std::string name, SceneObject* parent) {
    return attachNew(std::make_unique<SceneObject>(*this, std::move(name)), parent);
}

SceneObject& Engine::attachNew(std::unique_ptr<SceneObject> owned, SceneObject* parent) {
    SceneObject& o = *owned;
    o.parent_ = parent;
    if (parent != nullptr) {
        parent->children_.push_back(std::move(owned));
        // The parent hears of the new child before the child's own onCreate and onEnable run,
        // which happen in refresh.
        notifyChildrenChanged(*parent);
    } else {
        o.scene_ = active_.get();
        active_->roots_.push_back(std::move(owned));
    }
    refresh(o);
    return o;
}

// First of two passes over the template. It builds the objects and maps their anchors, giving
// components that don't exist yet an anchor in advance. When copyComponents then clones, a
// component on the first child can refer to one on the second, though that one is cloned later.
std::unique_ptr<SceneObject> Engine::copyShell(const SceneObject& original,
                                               detail::CloneContext& ctx) {
    auto copy = std::make_unique<SceneObject>(*this, original.name_);
    copy->tag_ = original.tag_;
    copy->activeSelf_ = original.activeSelf_;
    ctx.map(original.anchor_.get(), copy->anchor_);
    for (const auto& c : original.components_) {
        if (!c->freed_) {
            ctx.map(c->anchor_.get(), std::make_shared<detail::Anchor>());
        }
    }
    for (const auto& child : original.children_) {
        auto childCopy = copyShell(*child, ctx);
        childCopy->parent_ = copy.get();
        copy->children_.push_back(std::move(childCopy));
    }
    return copy;
}

void Engine::copyComponents(const SceneObject& original, SceneObject& copy) {
    for (const auto& c : original.components_) {
        if (c->freed_) {
            continue;
        }
        auto cc = c->clone();
        cc->owner_ = &copy;
        Component& ref = *cc;
        copy.components_.push_back(std::move(cc));
        registerComponent(ref);
    }
    // Pairs children by index, which holds because copyShell made them in the template's order and
    // no hook has run in between.
    for (std::size_t i = 0; i < original.children_.size(); ++i) {
        copyComponents(*original.children_[i], *copy.children_[i]);
    }
}

SceneObject& Engine::instantiate(const SceneObject& original, SceneObject* parent,
                                 std::optional<std::string> name) {
    std::unique_ptr<SceneObject> copy;
    {
        detail::CloneContext ctx;
        copy = copyShell(original, ctx);
        copyComponents(original, *copy);
    }
    copy->name_ = name ? std::move(*name) : original.name_ + " (Clone)";
    return attachNew(std::move(copy), parent);
}

SceneObject* Engine::findWithTag(std::string_view tag) {
    std::function<SceneObject*(SceneObject&)> walk = [&](SceneObject& o) -> SceneObject* {
        // An inactive object hides its whole subtree. Otherwise a parent is tested before its
        // children, depth first.
        if (!o.activeInHierarchy_) {
            return nullptr;
        }
        if (o.tag_ == tag) {
            return &o;
        }
        for (const auto& c : o.children_) {
            if (auto* f = walk(*c)) {
                return f;
            }
        }
        return nullptr;
    };
    for (Scene* s : {&kept_, active_.get()}) {
        for (const auto& root : s->roots_) {
            if (auto* f = walk(*root)) {
                return f;
            }
        }
    }
    return nullptr;
}

// Destruction ----------------------------------------------------------------------------

void Engine::requestDestroy(SceneObject& object) {
    if (object.destroyRequested_) {
        return;
    }
    object.destroyRequested_ = true;
    destroyObjects_.emplace_back(object);
}

void Engine::requestDestroy(Component& component) {
    if (component.destroyRequested_) {
        return;
    }
    component.destroyRequested_ = true;
    destroyComponents_.emplace_back(component);
}

void Engine::markDying(SceneObject& o) {
    o.dying_ = true;
    for (auto& child : o.children_) {
        markDying(*child);
    }
}

void Engine::runDestroyHooks(SceneObject& o) {
    for (std::size_t i = 0; i < o.components_.size(); ++i) {
        Component& c = *o.components_[i];
        // A component whose object was never active had no onCreate and so gets no onDestroy; it
        // is just marked freed.
        if (c.created_ && !c.freed_) {
            c.freed_ = true;
            runHook(c, "onDestroy", &Component::onDestroy);
        }
        c.freed_ = true;
    }
    for (std::size_t i = 0; i < o.children_.size(); ++i) {
        runDestroyHooks(*o.children_[i]);
    }
}

// Must run before the subtree is freed, while the references into it are still good: the registry
// would otherwise hold dangling pointers.
void Engine::forgetComponents(SceneObject& o) {
    for (auto& c : o.components_) {
        scheduler_.dropOwner(*c);
        unregisterComponent(*c);
    }
    for (auto& child : o.children_) {
        forgetComponents(*child);
    }
}

void Engine::destroyNow(SceneObject& object) {
    // Disable hooks first (the subtree becomes inactive), then onDestroy, then free.
    markDying(object);
    // The subtree is marked dying, so refresh finds it inactive and syncComponent runs onDisable
    // on its live components.
    refresh(object);
    runDestroyHooks(object);
    forgetComponents(object);

    SceneObject* parent = object.parent_;
    auto& list = object.siblings();
    auto it =
        std::find_if(list.begin(), list.end(), [&](const auto& p) { return p.get() == &object; });
    std::unique_ptr<SceneObject> owned = std::move(*it);
    list.erase(it);
    owned.reset();
    if (parent != nullptr && !parent->dying_) {
        notifyChildrenChanged(*parent);
    }
}

void Engine::destroyComponentNow(Component& c) {
    SceneObject& o = *c.owner_;
    // Run by hand here, because syncComponent would keep the component live while its object is
    // still active.
    if (c.live_) {
        c.live_ = false;
        runHook(c, "onDisable", &Component::onDisable);
    }
    if (c.created_ && !c.freed_) {
        c.freed_ = true;
        runHook(c, "onDestroy", &Component::onDestroy);
    }
    c.freed_ = true;
    scheduler_.dropOwner(c);
    unregisterComponent(c);
    auto it = std::find_if(o.components_.begin(), o.components_.end(),
                           [&](const auto& p) { return p.get() == &c; });
    if (it != o.components_.end()) {
        o.components_.erase(it);
    }
}

void Engine::endOfFrame() {
    // Hooks run here may ask for more destruction; keep going until nothing is left.
    while (!destroyObjects_.empty() || !destroyComponents_.empty()) {
        auto objects = std::move(destroyObjects_);
        destroyObjects_.clear();
        for (auto& ref : objects) {
            if (SceneObject* o = ref.get()) {
                destroyNow(*o);
            }
        }
        auto comps = std::move(destroyComponents_);
        destroyComponents_.clear();
        for (auto& ref : comps) {
            // Null if the component went with its object in the loop above.
            if (Component* c = ref.get(); c != nullptr && !c->freed_) {
                destroyComponentNow(*c);
            }
        }
    }
    // Closing the gaps shifts later entries, so it waits until the frame's loops are over, and the
    // indices are renewed: A, null, B becomes A, B, and B's registryIndex_ goes from 2 to 1.
    if (freedSlots_ > 0) {
        std::erase(components_, nullptr);
        for (std::size_t i = 0; i < components_.size(); ++i) {
            components_[i]->registryIndex_ = i;
        }
        freedSlots_ = 0;
    }
    // Last, after the destructions. Slots that unloading the old scene frees stay null until the
    // end of the next frame.
    if (pendingLoad_) {
        auto name = std::move(*pendingLoad_);
        pendingLoad_.reset();
        inFrame_ = false;
        loadSceneNow(name);
    }
}

}  // namespace engine
