/*
 * Lets tests observe the order of lifecycle hooks. The hooks pass their name to note, which adds
 * it to a journal that several recorders can share, and some then call a function supplied by the
 * test to act from inside the hook.
 */
#pragma once

#include <string>
#include <vector>

#include "engine/core/Engine.h"

namespace engine::testing {

/// Writes "label.hook" into a shared journal at every lifecycle hook.
class Recorder : public Component {
    PHONESTORY_COMPONENT(Recorder)
public:
    explicit Recorder(std::vector<std::string>* journal = nullptr, std::string label = {})
        : journal(journal), label(std::move(label)) {}

    // Not owned, and may be null, in which case nothing is written. It has to outlive the
    // component, whose disable and destroy hooks write too.
    std::vector<std::string>* journal;
    std::string label;
    std::function<void(Recorder&)> whenCreated;
    std::function<void(Recorder&)> whenStarted;
    std::function<void(Recorder&)> whenDisabled;

    void onCreate() override {
        // Noted before the callback, so hooks that the callback sets off appear after this one.
        note("create");
        if (whenCreated) {
            whenCreated(*this);
        }
    }
    void onEnable() override { note("enable"); }
    void onStart() override {
        note("start");
        if (whenStarted) {
            whenStarted(*this);
        }
    }
    void onUpdate() override { note("update"); }
    void onDisable() override {
        note("disable");
        if (whenDisabled) {
            whenDisabled(*this);
        }
    }
    void onDestroy() override { note("destroy"); }
    void onFocus(bool f) override { note(f ? "focus" : "blur"); }
    void onPause(bool p) override { note(p ? "pause" : "resume"); }
    void onQuit() override { note("quit"); }
    void onChildrenChanged() override { note("children"); }

private:
    void note(const char* hook) {
        if (journal != nullptr) {
            journal->push_back(label + "." + hook);
        }
    }
};

}  // namespace engine::testing
