/*
 * Plays the Android side of the bridge in memory: a table of open handles, tables of Java classes
 * and members to look calls up in, and a world that those members act on. findClass() opens the
 * class handles that calls start from; callStatic(), getStatic() and call() all meet in invoke(),
 * which records, resolves, checks and runs the member. mutex_ guards the handles, world, journal,
 * handle log and injected failures. Helpers such as handle(), acquire() and record() do not lock
 * and rely on their caller holding it.
 */
#include "engine/android/Device.h"

#include <climits>
#include <cstdlib>
#include <utility>

#include <fmt/core.h>

#include "engine/android/JavaClasses.h"

namespace engine::android {

using detail::Member;
using detail::ObjectKind;
using detail::Param;

namespace {

// A Context travels as a plain object, so its kind alone cannot tell it from other objects;
// checkArguments() looks at the handle behind it.
ValueKind kindOf(Param param) {
    switch (param) {
        case Param::Int:
            return ValueKind::Int;
        case Param::Bool:
            return ValueKind::Bool;
        case Param::Context:
            return ValueKind::Object;
        case Param::Runnable:
            return ValueKind::Runnable;
    }
    return ValueKind::Void;
}

// Keeps "Context" in messages, where kindOf() would reduce it to "Object".
std::string javaName(Param param) {
    return param == Param::Context ? "Context" : std::string(toString(kindOf(param)));
}

// The signature as declared, e.g. "Owner.name(Context, int) -> boolean"; the overload below
// describes a call from the values it was given.
std::string signature(std::string_view owner, std::string_view name, std::span<const Param> params,
                      ValueKind returns) {
    std::string text = fmt::format("{}.{}(", owner, name);
    for (std::size_t i = 0; i < params.size(); ++i) {
        text += (i ? ", " : "") + javaName(params[i]);
    }
    return text + ") -> " + std::string(toString(returns));
}

std::string signature(std::string_view owner, std::string_view name, std::span<const Value> args,
                      ValueKind returns) {
    std::string text = fmt::format("{}.{}(", owner, name);
    for (std::size_t i = 0; i < args.size(); ++i) {
        text += (i ? ", " : "") + std::string(toString(android::kindOf(args[i])));
    }
    return text + ") -> " + std::string(toString(returns));
}

std::string_view memberWord(Member::Kind kind) {
    return kind == Member::Kind::StaticField ? "field" : "method";
}

}  // namespace

// Gives "Owner.member(4, true)" for a call and "Owner.member" for a field, with " -> failed"
// appended when an error was recorded. The owner is empty for findClass and for calls whose handle
// could not be resolved.
std::string CallRecord::text() const {
    std::string out = owner.empty() ? member : owner + "." + member;
    if (isField) {
        return error.empty() ? out : out + " -> failed";
    }
    out += "(";
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (i > 0) {
            out += ", ";
        }
        if (const auto* n = std::get_if<std::int32_t>(&args[i])) {
            out += std::to_string(*n);
        } else if (const auto* b = std::get_if<bool>(&args[i])) {
            out += *b ? "true" : "false";
        } else {
            out += std::get<std::string>(args[i]);
        }
    }
    out += ")";
    if (!error.empty()) {
        out += " -> failed";
    }
    return out;
}

// Profile and API level are stored twice: the Device uses its own copies to admit or refuse calls,
// and the world's copies are there for the members that run on it.
Device::Device(DeviceSettings settings)
    : profile_(settings.profile),
      apiLevel_(settings.apiLevel),
      recording_(settings.record),
      world_(std::make_unique<detail::JavaWorld>()) {
    world_->profile = settings.profile;
    world_->apiLevel = settings.apiLevel;
    world_->is24HourFormat = settings.is24HourFormat;
    world_->onFinish = std::move(settings.onFinish);
    // Without a lookup of its own the device reads the real process environment.
    world_->environment =
        settings.environment
            ? std::move(settings.environment)
            : EnvironmentLookup([](const char* name) { return std::getenv(name); });
}

// Defined here because deleting world_ needs the complete JavaWorld type.
Device::~Device() = default;

int Device::effectiveApiLevel() const {
    // For a profile other than Android no class or member can have been added later than INT_MAX,
    // so the level checks in findClass() and resolve() reject nothing.
    return profile_ == Profile::Android ? apiLevel_ : INT_MAX;
}

// Returns a copy, as do the other getters: a reference would be read after the lock is gone.
WindowState Device::windowState() const {
    std::lock_guard lock(mutex_);
    return world_->window;
}

int Device::finishCount() const {
    std::lock_guard lock(mutex_);
    return world_->finishCount;
}

void Device::set24HourFormat(bool on) {
    std::lock_guard lock(mutex_);
    world_->is24HourFormat = on;
}

std::vector<CallRecord> Device::journal() const {
    std::lock_guard lock(mutex_);
    return journal_;
}

std::vector<std::string> Device::journalText() const {
    std::vector<std::string> lines;
    // journal() locks only while it copies; the lines are then formatted without holding up other
    // calls.
    for (const auto& r : journal()) {
        lines.push_back(r.text());
    }
    return lines;
}

void Device::clearJournal() {
    std::lock_guard lock(mutex_);
    journal_.clear();
}

std::size_t Device::openHandles() const {
    std::lock_guard lock(mutex_);
    return handles_.size();
}

std::vector<HandleEvent> Device::handleLog() const {
    std::lock_guard lock(mutex_);
    return handleLog_;
}

// Replays the handle log with one stack for the UI thread and one shared by all other threads.
// Acquiring 1 then 2 and releasing 2 then 1 passes; releasing 1 first fails, because 2 is on top.
// A handle released on the other side from where it was acquired fails too. Handles still open at
// the end do not matter.
bool Device::releasedLastAcquiredFirst() const {
    std::lock_guard lock(mutex_);
    std::vector<std::uint64_t> stacks[2];
    for (const auto& e : handleLog_) {
        auto& stack = stacks[e.onUiThread ? 1 : 0];
        if (e.acquired) {
            stack.push_back(e.handle);
        } else if (stack.empty() || stack.back() != e.handle) {
            return false;
        } else {
            stack.pop_back();
        }
    }
    return true;
}

// The name may be a method, a field, a class, "findClass" or "release". A positive count fails
// that many calls, a negative one fails them until it is removed, and 0 removes it.
void Device::failCall(std::string name, int times) {
    std::lock_guard lock(mutex_);
    if (times == 0) {
        faults_.erase(name);
    } else {
        faults_[std::move(name)] = times;
    }
}

void Device::clearFailures() {
    std::lock_guard lock(mutex_);
    faults_.clear();
}

bool Device::waitUntilIdle(std::chrono::milliseconds timeout) {
    // mutex_ is not taken here: a posted runnable that calls the Device needs it, and holding it
    // while waiting would keep that runnable from finishing.
    return ui_.waitUntilIdle(timeout);
}

std::vector<std::string> Device::uiThreadFailures() const {
    return ui_.failures();
}

// ---- the bridge's side ----

void Device::checkPresent(std::string_view name) const {
    if (profile_ == Profile::Absent) {
        throw AndroidError(
            fmt::format("Android is not available on this platform (call of {})", name));
    }
}

void Device::checkFault(std::string_view name) {
    auto fault = faults_.find(name);
    if (fault == faults_.end()) {
        return;
    }
    // With a count of 2 the first call leaves 1, the second reaches 0 and removes the entry, and
    // both throw; the third passes. A negative count is never decremented.
    if (fault->second > 0 && --fault->second == 0) {
        faults_.erase(fault);
    }
    throw AndroidError(fmt::format("java.lang.RuntimeException: injected failure of {}", name));
}

// The reference points into handles_, so it is good only while mutex_ is held and the entry is not
// erased.
const Device::Handle& Device::handle(std::uint64_t id) const {
    auto found = handles_.find(id);
    if (found == handles_.end()) {
        throw AndroidError(
            fmt::format("java.lang.IllegalStateException: handle {} is not open", id));
    }
    return found->second;
}

std::string Device::describe(const Handle& h) const {
    return h.kind == ObjectKind::Class ? h.className : std::string(detail::classOf(h.kind));
}

std::uint64_t Device::acquire(ObjectKind kind, std::string className) {
    // Numbers only count up, so a closed handle is not mistaken for an object acquired later.
    const std::uint64_t id = nextHandle_++;
    Handle h{kind, std::move(className), ui_.isCurrent()};
    if (recording_) {
        // Must come before the emplace below, which moves the class name out of h.
        handleLog_.push_back({true, id, describe(h), h.onUiThread});
    }
    handles_.emplace(id, std::move(h));
    return id;
}

void Device::release(std::uint64_t id) {
    std::lock_guard lock(mutex_);
    checkPresent("release");
    auto found = handles_.find(id);
    if (found == handles_.end()) {
        throw AndroidError(
            fmt::format("java.lang.IllegalStateException: handle {} is not open", id));
    }
    if (recording_) {
        // Logs the thread that releases, which may differ from the one stored in the handle when
        // it was acquired.
        handleLog_.push_back({false, id, describe(found->second), ui_.isCurrent()});
    }
    // Erased before the injected failure is raised, which keeps the backend's rule that a handle
    // is closed even when release() throws.
    handles_.erase(found);
    checkFault("release");
}

// Turns the arguments into plain values and names at the time of the call, so the record stays
// readable after the handles are closed. It never throws AndroidError: a null or unknown handle is
// written down as such, and judging it is left to the later checks.
CallRecord Device::record(std::string_view member, std::span<const Value> args) const {
    CallRecord r;
    r.member = member;
    r.onUiThread = ui_.isCurrent();
    for (const Value& v : args) {
        if (const auto* n = std::get_if<std::int32_t>(&v)) {
            r.args.emplace_back(*n);
        } else if (const auto* b = std::get_if<bool>(&v)) {
            r.args.emplace_back(*b);
        } else if (const auto* o = std::get_if<ObjectRef>(&v)) {
            auto found = handles_.find(o->handle);
            r.args.emplace_back(o->handle == 0            ? std::string("null")
                                : found == handles_.end() ? std::string("closed handle")
                                                          : describe(found->second));
        } else {
            r.args.emplace_back(std::string(std::get<Runnable>(v) ? "runnable" : "null"));
        }
    }
    return r;
}

void Device::journalize(CallRecord r) {
    if (recording_) {
        journal_.push_back(std::move(r));
    }
}

std::uint64_t Device::findClass(std::string_view name) {
    std::lock_guard lock(mutex_);
    CallRecord r = record("findClass", {});
    // The class name is added by hand because a Value cannot hold a string.
    r.args.emplace_back(std::string(name));
    try {
        checkPresent(name);
        const detail::JavaClass* found = nullptr;
        for (const auto& c : detail::javaClasses()) {
            if (c.name == name) {
                found = &c;
            }
        }
        if (found == nullptr) {
            throw AndroidError(fmt::format("java.lang.ClassNotFoundException: {}", name));
        }
        if (found->since > effectiveApiLevel()) {
            throw AndroidError(fmt::format(
                "java.lang.ClassNotFoundException: {} (not on API level {}; added in {})", name,
                apiLevel_, found->since));
        }
        // Injected failures come after the real checks, so a lookup that fails anyway does not use
        // up a count. A failure set for "findClass" goes first and leaves one set for the class
        // name untouched.
        checkFault("findClass");
        checkFault(name);
        journalize(std::move(r));
        return acquire(ObjectKind::Class, std::string(name));
    } catch (const AndroidError& e) {
        r.error = e.what();
        journalize(std::move(r));
        throw;
    }
}

Value Device::callStatic(std::uint64_t classHandle, std::string_view method, ValueKind returns,
                         std::span<const Value> args) {
    return invoke(Access::Static, classHandle, method, returns, args);
}

Value Device::getStatic(std::uint64_t classHandle, std::string_view field, ValueKind kind) {
    return invoke(Access::Field, classHandle, field, kind, {});
}

Value Device::call(std::uint64_t objectHandle, std::string_view method, ValueKind returns,
                   std::span<const Value> args) {
    return invoke(Access::Instance, objectHandle, method, returns, args);
}

// Finds the member whose owner, name, kind, return kind and argument kinds all match, as overloads
// share a name. A match that is too new for the API level is refused as a missing method.
// Otherwise the error depends on whether the name was seen: a signature mismatch if so, no such
// member if not.
const Member& Device::resolve(Access access, const Handle& target, std::string_view name,
                              ValueKind returns, std::span<const Value> args) const {
    const Member::Kind kind = access == Access::Static  ? Member::Kind::StaticMethod
                              : access == Access::Field ? Member::Kind::StaticField
                                                        : Member::Kind::Method;
    const std::string owner = describe(target);
    // True for an instance call on a class handle and for a static call or field read on an object
    // handle. No member is then considered, so the call ends as "no such member".
    const bool wrongHandle = (access == Access::Instance) == (target.kind == ObjectKind::Class);
    const Member* named = nullptr;
    for (const Member& m : detail::javaMembers()) {
        if (wrongHandle || m.owner != owner || m.name != name || m.kind != kind) {
            continue;
        }
        // Remembered even if it does not fit, so the error can show a declared signature beside
        // the one asked for.
        named = &m;
        bool fits = m.returns == returns && m.params.size() == args.size();
        for (std::size_t i = 0; fits && i < args.size(); ++i) {
            fits = kindOf(m.params[i]) == android::kindOf(args[i]);
        }
        if (fits) {
            if (m.since > effectiveApiLevel()) {
                throw AndroidError(fmt::format(
                    "java.lang.NoSuchMethodError: {} is not on API level {} (added in {})",
                    signature(m.owner, m.name, m.params, m.returns), apiLevel_, m.since));
            }
            return m;
        }
    }
    const std::string_view word = memberWord(kind);
    const std::string error = kind == Member::Kind::StaticField ? "java.lang.NoSuchFieldError"
                                                                : "java.lang.NoSuchMethodError";
    if (named != nullptr) {
        throw AndroidError(
            fmt::format("{}: {} does not match {}", error, signature(owner, name, args, returns),
                        signature(named->owner, named->name, named->params, named->returns)));
    }
    throw AndroidError(fmt::format("{}: no {}{} {} in {}", error,
                                   kind == Member::Kind::Method ? "" : "static ", word, name,
                                   owner));
}

// Relies on resolve() having matched the number and kinds of the arguments, so params[i] exists
// and each std::get finds its type. What remains are the rules that kinds cannot express: no null
// Runnable, and a Context that is an open Activity handle.
void Device::checkArguments(const Member& member, std::span<const Value> args) const {
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (member.params[i] == Param::Runnable && !std::get<Runnable>(args[i])) {
            throw AndroidError(fmt::format(
                "java.lang.NullPointerException: {} was given a null Runnable", member.name));
        }
        if (member.params[i] == Param::Context) {
            const std::uint64_t id = std::get<ObjectRef>(args[i]).handle;
            if (id == 0) {
                throw AndroidError(fmt::format(
                    "java.lang.NullPointerException: {} was given a null Context", member.name));
            }
            if (handle(id).kind != ObjectKind::Activity) {
                throw AndroidError(fmt::format(
                    "java.lang.ClassCastException: {} cannot be cast to android.content.Context",
                    describe(handle(id))));
            }
        }
    }
}

Value Device::invoke(Access access, std::uint64_t id, std::string_view name, ValueKind returns,
                     std::span<const Value> args) {
    // Declared outside the locked block because both are used after it ends.
    std::function<void()> afterUnlock;
    Value result;
    {
        std::lock_guard lock(mutex_);
        CallRecord r = record(name, args);
        r.isField = access == Access::Field;
        try {
            checkPresent(name);
            const Handle& target = handle(id);
            // Set before resolve() so that the journal names the owner even when no member is
            // found.
            r.owner = describe(target);
            const Member& member = resolve(access, target, name, returns, args);
            r.owner = member.owner;
            checkArguments(member, args);
            // Comes after the lookup and the argument checks but before run(), so an injected
            // failure leaves the world unchanged.
            checkFault(name);
            detail::CallContext context{
                .world = *world_,
                .acquire = [this](ObjectKind kind) { return ObjectRef{acquire(kind, {})}; },
                .post = [this](Runnable runnable) { ui_.post(std::move(runnable)); },
                .afterUnlock = {},
            };
            result = member.run(context, args);
            afterUnlock = std::move(context.afterUnlock);
            journalize(std::move(r));
        } catch (const AndroidError& e) {
            r.error = e.what();
            journalize(std::move(r));
            throw;
        }
    }
    // Runs without the lock, so the action can call back into the Device. The call itself is
    // already in the journal, ahead of any calls that the action makes.
    if (afterUnlock) {
        afterUnlock();
    }
    return result;
}

}  // namespace engine::android
