#pragma once

#include <vector>

#include "engine/core/Random.h"

/// Deals playlist indices 0 .. count - 1 in a shuffled order, pass after pass. Told which
/// index is playing (SetLastPlayed) before its first pick, it never deals the index played
/// last as the next one: no index repeats within a pass, and a new pass never begins with
/// the index that ended the previous one.
///
/// A plain object owned by the player that makes it. It draws from `random`, which must
/// outlive it (the engine's generator, shared with the player's first pick).
class ShuffleScheduler {
public:
    /// An order of `count` indices, built and shuffled at once; nothing dealt or played yet.
    ShuffleScheduler(engine::Random& random, int count);

    /// A fresh shuffled order of `count` indices (none for a count of 0 or less); the next
    /// pick is its first entry. The index played last is kept.
    void Rebuild(int count);
    /// The next index to play for a playlist of `count` names. A count other than the
    /// order's size rebuilds first and deals the new order's first entry as it is. Returns
    /// -1, dealing nothing, for a count of 0 or less.
    int next(int count);
    /// Records `index` as playing. While nothing has been dealt from the present order, an
    /// order that would begin with it is changed to begin with another index.
    void SetLastPlayed(int index);

    /// A permutation of 0 .. count - 1.
    const std::vector<int>& order() const { return order_; }
    /// Position in order() of the index dealt last; -1 while nothing has been dealt from it.
    int cursor() const { return cursor_; }
    /// The index dealt last or reported as played; -1 when none.
    int lastPlayed() const { return lastPlayed_; }

private:
    /// Fisher-Yates from the end; a list of 0 or 1 entries stays as it is.
    void Shuffle(std::vector<int>& a);
    /// Moves an order that begins with the index played last so that it begins with another.
    void avoidLastPlayedFirst();

    engine::Random& random_;
    std::vector<int> order_;
    int cursor_ = -1;
    int lastPlayed_ = -1;
};
