#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/culture/DateTime.h"

/// One person's page taking part in the home feed.
struct FeedSource {
    /// Every direct child becomes a feed entry (a locked post excepted).
    engine::Ref<engine::SceneObject> panel;
    /// Boolean story variable that admits the whole panel; empty: always admitted.
    std::string requiredVariable;
};

/// The fan site's home feed: a list rebuilt from scratch out of copies of the admitted
/// children of several pages, newest first by the date at the front of each child's name
/// ("26-07-22 Post01" with the defaults). Undated entries go last; entries of equal date keep
/// no particular order.
///
/// Each rebuild destroys every child of `feedParent` (at the end of the frame) and makes new
/// copies; nothing is reused. A copied post is a post of its own with its source's exact
/// name, so both share one like variable. Rebuilds at start and, with `refreshOnEnable`, at
/// every enable; nothing watches the story variables.
class HomeFeedAggregator : public engine::Component {
    PHONESTORY_COMPONENT(HomeFeedAggregator)
public:
    std::vector<FeedSource> sources;
    /// The feed's list; everything under it belongs to the feed. Must lie outside every
    /// source panel.
    engine::Ref<engine::SceneObject> feedParent;
    /// Exact pattern of the date at the front of a child's name, read in the invariant culture.
    std::string dateFormat = "yy-MM-dd";
    /// What ends the date in a name; a name without it is a date alone.
    std::string dateSeparator = " ";
    bool refreshOnEnable = true;

    void onEnable() override;
    void onStart() override;

    /// Rebuilds the whole feed.
    void Refresh();

private:
    struct FeedEntry {
        engine::Ref<engine::SceneObject> clone;
        engine::DateTime date;
        bool dateParsed = false;
    };

    /// Dated entries first, the later date ahead; undated ones after them.
    static bool FeedOrder(const FeedEntry& a, const FeedEntry& b);
    std::optional<engine::DateTime> TryParseDate(std::string_view childName) const;
};
