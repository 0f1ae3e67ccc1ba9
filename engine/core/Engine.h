#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <utility>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/RoutineScheduler.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Signal.h"
#include "engine/core/Time.h"

namespace engine {

/// Builds the objects of a scene. Hooks do not run while it builds: every component of the
/// scene runs onCreate and onEnable after the builder returns, before any of them starts.
using SceneBuilder = std::function<void(Engine&)>;

struct EngineOptions {
    /// The clock frames read. Null: the engine makes a ManualClock of its own (tests).
    Clock* clock = nullptr;
    RuntimePlatform platform = RuntimePlatform::Desktop;
    std::uint32_t seed = 5489u;
    /// Echo log lines to standard error.
    bool echoLog = false;
};

/// Where the host hooks into a frame.
enum class FramePhase { Input, Render };

/// The running engine: scenes, objects, the frame loop and the services.
///
/// Frame order (one call of `frame()`):
///   1. time: the clock is read, both deltas and clocks renewed, frameCount + 1;
///   2. input: queued focus and pause changes reach components (onFocus, onPause), then the
///      Input phase listeners run (the UI event system, key state);
///   3. start: onStart of every enabled, active component that has not started;
///   4. update: onUpdate of every started, enabled, active component;
///   5. routines whose waits are over, then timed calls that are due;
///   6. the Render phase listeners (the player draws);
///   7. end of frame: requested destructions take effect (onDisable, onDestroy, freed),
///      then a requested scene load.
/// Components run each phase in the order they were attached. A component whose
/// destruction has been requested neither starts nor updates.
///
/// One engine runs at a time. Making an engine starts a new engine run: process-wide values
/// (ProcessWide) read fresh.
class Engine {
public:
    explicit Engine(EngineOptions options = {});
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    /// The engine of the run in progress, or null between runs (a process-wide value).
    static Engine* current();

    Log& log() { return log_; }
    const Time& time() const { return time_; }
    void setTimeScale(double scale) { time_.timeScale = scale < 0 ? 0 : scale; }
    void setMaximumDeltaTime(double seconds) { time_.maximumDeltaTime = seconds; }
    Random& random() { return random_; }
    Application& application() { return application_; }
    RoutineScheduler& routines() { return scheduler_; }
    /// The engine's own manual clock, or null when a clock was given.
    ManualClock* manualClock() { return ownClock_.get(); }

    // Frames -----------------------------------------------------------------------------

    /// Runs one frame at the clock's current time.
    void frame();
    /// Moves the manual clock by `delta` seconds and runs one frame.
    void step(double delta);
    /// Runs frames of `frameDelta` seconds (the last one shorter) until `seconds` have passed
    /// on the manual clock.
    void advance(double seconds, double frameDelta);
    bool inFrame() const { return inFrame_; }
    /// Runs `fn` at that step of every frame; an exception from it is logged and the frame
    /// goes on.
    [[nodiscard]] Connection onPhase(FramePhase phase, std::function<void()> fn);

    /// Application focus and pause, delivered at the next frame's input step.
    void setFocus(bool focused);
    void setPause(bool paused);
    /// Tells every enabled component of an active object that the application quits, then
    /// runs the onQuitting listeners.
    void broadcastQuit();
    /// Runs `fn` in broadcastQuit after every component has heard onQuit: the services' last
    /// work (a save still waiting for its frame) comes there, before the host's last flush.
    /// An exception from it is logged and the next listener runs.
    [[nodiscard]] Connection onQuitting(std::function<void()> fn);

    // Scenes -----------------------------------------------------------------------------

    void registerScene(std::string name, SceneBuilder builder);
    bool hasScene(std::string_view name) const;
    /// Unloads the active scene (kept objects stay) and builds the named one. Inside a frame
    /// the load happens at the end of that frame; outside, at once. Unknown names are
    /// refused with a logged error.
    void loadScene(std::string_view name);
    Scene& activeScene() { return *active_; }
    /// The objects kept across scene loads.
    Scene& keptObjects() { return kept_; }
    /// Raised after a scene has loaded, with its name.
    Signal<const std::string&>& sceneLoaded() { return sceneLoaded_; }

    /// A new object under `parent`, or a root of the active scene.
    SceneObject& createObject(std::string name, SceneObject* parent = nullptr);
    /// Copies a template's subtree under `parent` (or as a root of the active scene): names,
    /// tags, active flags, components and their fields; references into the template point
    /// into the copy; listeners added by code are not copied. The copy is named `name`, or the
    /// template's name with " (Clone)" appended, before any of its hooks runs.
    SceneObject& instantiate(const SceneObject& original, SceneObject* parent = nullptr,
                             std::optional<std::string> name = std::nullopt);

    /// The first active object with the tag, in hierarchy order (kept objects first).
    SceneObject* findWithTag(std::string_view tag);
    /// The first component of type T on an active object, in hierarchy order.
    template <class T>
    T* findFirst() {
        for (Scene* s : {&kept_, active_.get()}) {
            for (const auto& root : s->roots_) {
                if (auto* t = root->getComponentInChildren<T>(false)) {
                    return t;
                }
            }
        }
        return nullptr;
    }
    template <class T>
    std::vector<T*> findAll(bool includeInactive = false) {
        std::vector<T*> out;
        for (Scene* s : {&kept_, active_.get()}) {
            for (const auto& root : s->roots_) {
                auto part = root->getComponentsInChildren<T>(includeInactive);
                out.insert(out.end(), part.begin(), part.end());
            }
        }
        return out;
    }

    // Services ---------------------------------------------------------------------------

    /// Adds a service that lives as long as the engine. Services are freed after every scene
    /// object, the last added first.
    template <class T>
    T& addService(std::unique_ptr<T> service) {
        T& ref = *service;
        services_.push_back(
            {std::type_index(typeid(T)), std::shared_ptr<void>(std::move(service))});
        return ref;
    }
    template <class T, class... Args>
    T& emplaceService(Args&&... args) {
        return addService(std::make_unique<T>(std::forward<Args>(args)...));
    }
    /// The service of type T, or null.
    template <class T>
    T* findService() const {
        for (const auto& [type, ptr] : services_) {
            if (type == std::type_index(typeid(T))) {
                return static_cast<T*>(ptr.get());
            }
        }
        return nullptr;
    }
    /// The service of type T. One that needs nothing but the engine (made as `T(engine)`: the
    /// UI services, such as canvases, pointer events, keyboard, text changes and resources) is
    /// made on first use and lives as long as the engine, so a scene or a test never has to
    /// install those in a particular order. Any other kind is added by the host; when it is
    /// not there, this throws NullReferenceError.
    template <class T>
    T& service() {
        if (T* s = findService<T>()) {
            return *s;
        }
        if constexpr (std::is_constructible_v<T, Engine&>) {
            return emplaceService<T>(*this);
        } else {
            throw NullReferenceError(std::string("engine service not available: ") +
                                     typeid(T).name());
        }
    }

    // Used by SceneObject and Component ----------------------------------------------------

    /// Runs `fn` as a hook of `c`: an escaping exception is logged with the component as context.
    void runHook(Component& c, const char* hook, void (Component::*fn)());
    void requestDestroy(SceneObject& object);
    void requestDestroy(Component& component);
    void registerComponent(Component& c);
    void unregisterComponent(Component& c);
    /// Recomputes the hierarchy-active flags of a subtree and runs the hooks that follow.
    void refresh(SceneObject& object);
    void syncComponent(Component& c);
    void notifyChildrenChanged(SceneObject& parent);
    bool hooksSuspended() const { return buildDepth_ > 0; }

private:
    std::unique_ptr<SceneObject> copyShell(const SceneObject& original, detail::CloneContext& ctx);
    void copyComponents(const SceneObject& original, SceneObject& copy);
    /// Puts a new object under `parent` (or as a root of the active scene) and runs its hooks.
    SceneObject& attachNew(std::unique_ptr<SceneObject> owned, SceneObject* parent);
    void loadSceneNow(const std::string& name);
    void destroyNow(SceneObject& object);
    void destroyComponentNow(Component& c);
    void endOfFrame();
    void markDying(SceneObject& object);
    void runDestroyHooks(SceneObject& object);
    void forgetComponents(SceneObject& object);
    void broadcast(const std::function<void(Component&)>& fn, const char* hook);
    /// Logs the exception being handled as an error of a hook of `c`.
    void logHookError(Component& c, const char* hook);
    /// `fn` with its exceptions logged as errors in `name` ("the input phase").
    std::function<void()> guarded(const char* name, std::function<void()> fn);

    Log log_;
    std::unique_ptr<ManualClock> ownClock_;
    Clock* clock_;
    double lastNow_ = 0.0;
    Time time_;
    Random random_;
    Application application_;
    RoutineScheduler scheduler_;

    std::vector<std::pair<std::type_index, std::shared_ptr<void>>> services_;

    std::map<std::string, SceneBuilder, std::less<>> builders_;
    Scene kept_{"KeptObjects"};
    std::unique_ptr<Scene> active_;
    std::optional<std::string> pendingLoad_;
    Signal<const std::string&> sceneLoaded_;
    Signal<> quitting_;

    std::vector<Component*> components_;  // attach order; null where freed
    std::size_t freedSlots_ = 0;
    std::vector<Ref<SceneObject>> destroyObjects_;
    std::vector<Ref<Component>> destroyComponents_;

    std::vector<std::pair<bool, bool>> pendingFocus_;  // (is focus, value)
    Signal<> inputPhase_;
    Signal<> renderPhase_;
    bool inFrame_ = false;
    int buildDepth_ = 0;
};

}  // namespace engine
