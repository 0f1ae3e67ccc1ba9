/*
 * Walks the database's variable definitions, keeps those whose names carry the prefix, and applies
 * each one's current boolean to the matching direct children. Definitions supply the names, while
 * the runtime's variable table supplies the values. Both come from the dialogue runtime, so
 * Refresh gives up with a warning when there is none.
 */
#include "Scripts/ChildPrefixToggler.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/dialogue/DialogueManager.h"
#include "engine/dialogue/StoryDatabase.h"
#include "engine/dialogue/VariableTable.h"

void ChildPrefixToggler::onEnable() {
    if (refreshOnEnable) {
        Refresh();
    }
}

void ChildPrefixToggler::onStart() {
    Refresh();
}

void ChildPrefixToggler::Refresh() {
    engine::DialogueManager* runtime = engine::DialogueManager::findInstance();
    if (runtime == nullptr) {
        log().warning(
            "[ChildPrefixToggler] No dialogue runtime or database around, so there are no "
            "variables "
            "to find. Nothing toggled.",
            describe());
        return;
    }
    // Every name starts with an empty prefix, so without this check the whole database would be
    // treated as one family.
    if (variablePrefix.empty()) {
        log().warning(
            "[ChildPrefixToggler] variablePrefix is empty, that's not a filter, that's anarchy. "
            "Set it in the "
            "Inspector.",
            describe());
        return;
    }
    const engine::VariableTable& variables = runtime->variables();
    engine::SceneObject& self = object();
    for (const engine::VariableDefinition& definition : runtime->database().variables) {
        const std::string& name = definition.name;
        if (name.empty() || !name.starts_with(variablePrefix)) {
            continue;
        }
        // With the prefix "MF.", the name "MF.Mom" leaves "Mom".
        const std::string group = name.substr(variablePrefix.size());
        if (group.empty()) {
            log().warning(
                "[ChildPrefixToggler] Variable \"" + name +
                    "\" is literally just the prefix with nothing left over. Skipping this useless "
                    "variable.",
                describe());
            continue;
        }
        const bool value = variables.getBoolean(name);
        // The separator keeps groups apart: "Mom." matches "Mom.Photo" but not "Mommy.Photo". With
        // an empty separator "Mom" would match both.
        const std::string head = group + nameSeparator;
        for (std::size_t i = 0; i < self.childCount(); ++i) {
            engine::SceneObject& child = self.child(i);
            if (child.name().starts_with(head)) {
                child.setActive(value);
            }
        }
    }
}
