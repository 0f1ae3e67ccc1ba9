#pragma once

#include <map>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"

/// The name index of the multimedia container it sits on: its direct children by exact name.
/// Entries are only ever added; the first child of a name wins, also across calls, and an
/// entry whose child was destroyed stays (it then reads as missing).
class MultiMediaInfo : public engine::Component {
    PHONESTORY_COMPONENT(MultiMediaInfo)
public:
    using Index = std::map<std::string, engine::Ref<engine::SceneObject>, std::less<>>;

    /// Adds the direct children whose names are not indexed yet, in child order.
    void populateDictionary();
    /// The live index itself, valid as long as the component.
    Index& getMDick() { return mDick; }

private:
    Index mDick;
};
