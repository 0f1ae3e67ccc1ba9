#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/ui/UIEvent.h"

/// The event on which link clicks are announced: an ordered list of callbacks that every
/// subscribe and unsubscribe replaces by a new list, never changing one in place. A raise
/// calls the list it read at its start, so a callback that an earlier callback unsubscribes
/// during the raise is still called, and one subscribed during it is first called at the
/// next raise. Main thread only.
class ClickedLinkEvent {
public:
    using Callback = std::function<void(const std::string& keyword)>;

    /// Adds `callback` at the end of the list; gives the id to unsubscribe with (never 0).
    engine::ui::ListenerId subscribe(Callback callback);
    /// Removes the subscription with that id; 0 or an id already removed does nothing.
    void unsubscribe(engine::ui::ListenerId id);
    std::size_t listenerCount() const { return list_->size(); }
    /// Calls the callbacks in subscription order. An exception that escapes one is logged
    /// by the running engine and the next one runs.
    void raise(const std::string& keyword) const;

private:
    struct Subscription {
        engine::ui::ListenerId id;
        std::shared_ptr<const Callback> callback;
    };
    using List = std::vector<Subscription>;

    std::shared_ptr<const List> list_ = std::make_shared<const List>();
    engine::ui::ListenerId lastId_ = 0;
};
