/*
 * Deals indices by moving a cursor through a shuffled vector and reshuffles that same vector in
 * place once the cursor passes its end. A count that differs from the vector's size rebuilds it
 * before anything is read.
 */
#include "Scripts/AudioScripts/ShuffleScheduler.h"

#include <utility>

ShuffleScheduler::ShuffleScheduler(engine::Random& random, int count) : random_(random) {
    Rebuild(count);
}

void ShuffleScheduler::Rebuild(int count) {
    order_.clear();
    for (int i = 0; i < count; ++i) {
        order_.push_back(i);
    }
    cursor_ = -1;
    Shuffle(order_);
}

int ShuffleScheduler::next(int count) {
    if (count != static_cast<int>(order_.size())) {
        Rebuild(count);
    }
    // Without this an empty playlist would read past the end of its order.
    if (order_.empty()) {
        return -1;
    }
    ++cursor_;
    if (cursor_ >= static_cast<int>(order_.size())) {
        Shuffle(order_);
        // lastPlayed_ still holds the index that closed the old pass: after a 2, a new order 2, 0,
        // 1 becomes 1, 0, 2.
        avoidLastPlayedFirst();
        cursor_ = 0;
    }
    lastPlayed_ = order_[static_cast<std::size_t>(cursor_)];
    return lastPlayed_;
}

void ShuffleScheduler::SetLastPlayed(int index) {
    lastPlayed_ = index;
    // Once the front entry has been dealt, swapping the ends could deal it a second time in the
    // same pass.
    if (cursor_ < 0) {
        avoidLastPlayedFirst();
    }
}

void ShuffleScheduler::Shuffle(std::vector<int>& a) {
    for (int i = static_cast<int>(a.size()) - 1; i >= 1; --i) {
        const int j = random_.range(0, i + 1);
        std::swap(a[static_cast<std::size_t>(i)], a[static_cast<std::size_t>(j)]);
    }
}

void ShuffleScheduler::avoidLastPlayedFirst() {
    if (lastPlayed_ >= 0 && order_.size() >= 2 && order_.front() == lastPlayed_) {
        std::swap(order_.front(), order_.back());
    }
}
