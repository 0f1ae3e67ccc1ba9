/*
 * Keeps the callbacks in a shared immutable list: subscribe and unsubscribe edit a copy and swap
 * it in, while raise walks the list it took hold of.
 */
#include "Scripts/ClickedLinkEvent.h"

#include <algorithm>
#include <exception>
#include <utility>

#include "engine/ui/ErrorText.h"

engine::ui::ListenerId ClickedLinkEvent::subscribe(Callback callback) {
    auto next = std::make_shared<List>(*list_);
    // Ids count up from 1 and are not reused; list copies share the callback object.
    next->push_back({++lastId_, std::make_shared<const Callback>(std::move(callback))});
    list_ = std::move(next);
    return lastId_;
}

void ClickedLinkEvent::unsubscribe(engine::ui::ListenerId id) {
    const auto at = std::find_if(list_->begin(), list_->end(),
                                 [id](const Subscription& s) { return s.id == id; });
    if (id == 0 || at == list_->end()) {
        return;
    }
    auto next = std::make_shared<List>(*list_);
    // The iterator belongs to the old list, so its offset is carried over to the copy.
    next->erase(next->begin() + (at - list_->begin()));
    list_ = std::move(next);
}

void ClickedLinkEvent::raise(const std::string& keyword) const {
    // Held for the whole raise: the list read now stays alive and unchanged whatever the
    // callbacks subscribe or unsubscribe.
    const std::shared_ptr<const List> read = list_;
    for (const Subscription& s : *read) {
        try {
            (*s.callback)(keyword);
        } catch (...) {
            engine::ui::detail::reportListenerError(std::current_exception(), nullptr);
        }
    }
}
