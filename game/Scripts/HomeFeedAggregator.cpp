/*
 * Builds one list by copying the children of several panels and ordering the copies by date.
 * Refresh empties the parent, filters panels and posts, records an entry for each copy, sorts the
 * entries with FeedOrder and writes the result back as sibling positions. The sort key comes from
 * TryParseDate, which reads it from the child's name; a name without a readable date is logged but
 * still gets its copy.
 */
#include "Scripts/HomeFeedAggregator.h"

#include <algorithm>

#include "Scripts/ZuRozePost.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/culture/Culture.h"
#include "engine/culture/DateTimeParse.h"
#include "engine/dialogue/DialogueManager.h"
#include "engine/dialogue/VariableTable.h"

void HomeFeedAggregator::onEnable() {
    if (refreshOnEnable) {
        Refresh();
    }
}

void HomeFeedAggregator::onStart() {
    Refresh();
}

void HomeFeedAggregator::Refresh() {
    if (!feedParent) {
        log().warning(
            "[HomeFeedAggregator] No feedParent assigned. Nowhere to put anything, so doing "
            "nothing.",
            describe());
        return;
    }
    engine::SceneObject& feed = *feedParent;
    // Walks backwards so that the remaining indices stay valid whether or not destroy detaches a
    // child at once.
    for (std::size_t i = feed.childCount(); i-- > 0;) {
        feed.child(i).destroy();
    }

    std::vector<FeedEntry> entries;
    for (const FeedSource& source : sources) {
        if (!source.panel) {
            log().warning(
                "[HomeFeedAggregator] Empty source entry, skipping it - there's literally nothing "
                "there.",
                describe());
            continue;
        }
        if (!source.requiredVariable.empty() &&
            !engine::DialogueManager::instance().variables().getBoolean(source.requiredVariable)) {
            continue;
        }
        // The children as they are now: hooks of the copies must not change what is walked.
        engine::SceneObject& panel = *source.panel;
        std::vector<engine::Ref<engine::SceneObject>> children;
        for (std::size_t i = 0; i < panel.childCount(); ++i) {
            children.emplace_back(panel.child(i));
        }
        for (const auto& ref : children) {
            engine::SceneObject* child = ref.get();
            if (child == nullptr) {
                continue;
            }
            // The lock is read from the source post, before a copy exists. Children without a post
            // component have no lock and are copied regardless.
            auto* post = child->getComponent<ZuRozePost>();
            if (post != nullptr && !post->IsUnlocked()) {
                continue;
            }
            const std::string name = child->name();
            engine::SceneObject& copy = engine().instantiate(*child, &feed, name);
            if (post != nullptr) {
                copy.setActive(true);
            }
            const auto date = TryParseDate(name);
            if (!date) {
                log().warning(
                    "[HomeFeedAggregator] Couldn't find a date at the front of \"" + name +
                        "\", dumping it at the very bottom like the unlabeled leftovers it is.",
                    copy.path());
            }
            // The default date is only a filler; FeedOrder does not compare dates unless both were
            // parsed.
            entries.push_back({copy, date.value_or(engine::DateTime{}), date.has_value()});
        }
    }

    // Being stable, the sort leaves equal dates and undated entries in the order of the sources
    // and their children.
    std::stable_sort(entries.begin(), entries.end(), FeedOrder);
    for (std::size_t i = 0; i < entries.size(); ++i) {
        if (engine::SceneObject* clone = entries[i].clone.get()) {
            // Counting from 0 puts the copies ahead of old children still awaiting destruction.
            clone->setSiblingIndex(static_cast<int>(i));
        }
    }
}

// Two undated entries compare false both ways and so count as equal, as the sort requires.
bool HomeFeedAggregator::FeedOrder(const FeedEntry& a, const FeedEntry& b) {
    if (a.dateParsed && b.dateParsed) {
        return a.date > b.date;
    }
    return a.dateParsed && !b.dateParsed;
}

// "26-07-22 Post01" is cut at the first separator to "26-07-22"; text that does not match
// dateFormat exactly yields no date.
std::optional<engine::DateTime> HomeFeedAggregator::TryParseDate(std::string_view childName) const {
    const auto at = childName.find(dateSeparator);
    const std::string_view dateText =
        at == std::string_view::npos ? childName : childName.substr(0, at);
    return engine::tryParseExact(dateText, dateFormat, engine::Culture::invariant());
}
