#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "engine/dialogue/LuaState.h"

namespace engine {

/// Runs the story's conditions and scripts in a LuaState, each compiled once and kept.
///
/// A condition is one Lua expression (`Variable["Chapter"] >= 2 and Variable["MF.Mom"]`);
/// it holds when its value is neither nil nor false, and an empty condition always holds. A
/// script is Lua statements; it may set variables (`Variable["x"] = 1`) and raise an alert
/// with `ShowAlert("text")`, which calls the host's alert handler. A localized alert is a
/// table of texts by language code with a `default` text,
/// `ShowAlert({default = "Ana posted", sr = "Ana je objavila"})`; the handler gets the text
/// in the language the language source names, or the default text when it has none.
///
/// Failures never escape: a condition that does not compile, raises an error or is stopped
/// by a bound of the LuaState counts as false, a script that does returns its status, and both
/// write an error to the log naming the place given by the caller.
///
/// One runner per LuaState; the state must outlive it. Main thread only; not reentrant (a
/// run asked for from inside the alert handler fails with ScriptStatus::Busy).
class ScriptRunner {
public:
    /// Receives the text of `ShowAlert(text)`; the view is valid during the call only. An
    /// exception it throws fails the script.
    using AlertHandler = std::function<void(std::string_view text)>;
    /// Names the current language code; the string must outlive the call.
    using LanguageSource = std::function<const std::string&()>;

    /// Defines the global `ShowAlert` in `lua`.
    explicit ScriptRunner(LuaState& lua);
    /// Releases the compiled code; `ShowAlert` then fails in any later run.
    ~ScriptRunner();
    ScriptRunner(const ScriptRunner&) = delete;
    ScriptRunner& operator=(const ScriptRunner&) = delete;

    /// Without a handler `ShowAlert` only logs a warning.
    void setAlertHandler(AlertHandler handler) { alertHandler_ = std::move(handler); }
    /// Without a source a localized alert shows its default text.
    void setLanguageSource(LanguageSource source) { languageSource_ = std::move(source); }

    /// `where` names the condition's place in log lines ("conversation 'Ana' entry 7").
    bool evaluateCondition(std::string_view condition, std::string_view where = {});
    ScriptStatus runScript(std::string_view script, std::string_view where = {});

    /// Distinct conditions and scripts compiled so far.
    std::size_t compiledCount() const { return conditions_.size() + scripts_.size(); }

private:
    struct Compiled {
        /// Registry reference to the function, or LUA_NOREF when it did not compile.
        int function;
        std::string compileError;
    };
    struct TextHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view text) const {
            return std::hash<std::string_view>{}(text);
        }
    };
    using Cache = std::unordered_map<std::string, Compiled, TextHash, std::equal_to<>>;

    static int showAlert(lua_State* state);
    const Compiled& compiled(Cache& cache, std::string_view source, ChunkKind kind);
    /// Runs `source` leaving one result on the stack when it returns Ok.
    ScriptStatus run(Cache& cache, std::string_view source, ChunkKind kind, int resultCount,
                     std::string& error);
    void deliverAlert(std::string_view text);
    /// The current language, or nullptr for the default text; never throws.
    const std::string* currentLanguage() const noexcept;

    LuaState& lua_;
    AlertHandler alertHandler_;
    LanguageSource languageSource_;
    Cache conditions_;
    Cache scripts_;
    /// Registry reference to the userdata through which `ShowAlert` finds this runner.
    int selfRef_;
};

}  // namespace engine
