#pragma once

#include <string>

#include "engine/core/Component.h"

/// Shows or hides the direct children of its object by the boolean story variables of one
/// family: a database variable "MF.Mom" (with the defaults) governs every child whose name
/// begins with "Mom.", active exactly while the variable reads true. Children that no
/// variable governs keep their authored state; when several variables reach one child, the
/// last in database order decides.
///
/// Refreshes at start and, with `refreshOnEnable`, at every enable; nothing watches the
/// variables.
class ChildPrefixToggler : public engine::Component {
    PHONESTORY_COMPONENT(ChildPrefixToggler)
public:
    /// The family's name prefix (case-sensitive); stripped to give a group name.
    std::string variablePrefix = "MF.";
    /// Between the group name and the child's own name; may be empty.
    std::string nameSeparator = ".";
    bool refreshOnEnable = true;

    void onEnable() override;
    void onStart() override;

    /// Re-reads the family's variables and sets the children.
    void Refresh();
};
