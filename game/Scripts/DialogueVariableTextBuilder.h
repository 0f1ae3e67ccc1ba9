#pragma once

#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/RichLabel.h"

/// Fills a rich-text label from an expression of quoted literals and story-variable
/// lookups glued with + signs, such as `"Value: " + Variable["MF.Example"]`.
///
/// Tokens, left to right without overlaps: a literal is a double quote, any text without a
/// double quote (line breaks included), a double quote; a lookup is `Variable` (that case),
/// optional white space, `[`, optional white space, a quoted non-empty name, optional white
/// space, `]`. Literals have no escapes. A lookup gives the variable read as text ("nil" when
/// unset). Anything between tokens adds nothing.
///
/// Refreshes at start and, with `refreshOnEnable`, at every enable; nothing watches the
/// variables.
class DialogueVariableTextBuilder : public engine::Component {
    PHONESTORY_COMPONENT(DialogueVariableTextBuilder)
public:
    /// May span several lines.
    std::string expression = "\"Value: \" + Variable[\"MF.Example\"]";
    /// The label that receives the text.
    engine::Ref<engine::ui::RichLabel> output;
    bool refreshOnEnable = true;

    void onEnable() override;
    void onStart() override;

    /// Re-evaluates the expression into `output`.
    void Refresh();

private:
    std::string Evaluate(std::string_view source);
};
