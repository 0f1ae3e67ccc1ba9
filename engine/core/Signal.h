#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace engine {

namespace detail {
struct SignalSlots {
    virtual ~SignalSlots() = default;
    virtual void disconnect(std::uint64_t id) = 0;
};
}  // namespace detail

/// A connection to a Signal. Disconnects itself when destroyed (a scoped connection);
/// `release()` keeps the listener connected for the signal's lifetime instead.
class Connection {
public:
    Connection() = default;
    Connection(std::weak_ptr<detail::SignalSlots> slots, std::uint64_t id)
        : slots_(std::move(slots)), id_(id) {}
    Connection(Connection&& other) noexcept { *this = std::move(other); }
    Connection& operator=(Connection&& other) noexcept {
        if (this != &other) {
            disconnect();
            slots_ = std::move(other.slots_);
            id_ = std::exchange(other.id_, 0);
        }
        return *this;
    }
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;
    ~Connection() { disconnect(); }

    void disconnect() {
        if (auto s = slots_.lock()) {
            s->disconnect(id_);
        }
        slots_.reset();
        id_ = 0;
    }
    void release() {
        slots_.reset();
        id_ = 0;
    }
    bool connected() const { return !slots_.expired() && id_ != 0; }

private:
    std::weak_ptr<detail::SignalSlots> slots_;
    std::uint64_t id_ = 0;
};

/// A typed event. Listeners run in the order they connected; an exception from one ends the
/// emit and reaches the emitter. Connecting or disconnecting
/// while the signal is being emitted is safe: a listener connected during an emit first runs
/// at the next emit, one disconnected during an emit does not run again.
template <class... Args>
class Signal {
public:
    Signal() : slots_(std::make_shared<Slots>()) {}
    Signal(const Signal&) = delete;
    Signal& operator=(const Signal&) = delete;

    [[nodiscard]] Connection connect(std::function<void(Args...)> fn) {
        auto id = ++slots_->nextId;
        slots_->entries.push_back(
            {id, std::make_shared<std::function<void(Args...)>>(std::move(fn))});
        return Connection(slots_, id);
    }

    void emit(Args... args) {
        auto keep = slots_;
        const std::size_t n = keep->entries.size();
        // Counts the emit even when a listener throws, so the list is still tidied after.
        struct Emitting {
            Slots& slots;
            explicit Emitting(Slots& s) : slots(s) { ++slots.emitting; }
            ~Emitting() {
                if (--slots.emitting == 0) {
                    slots.compact();
                }
            }
        } emitting(*keep);
        for (std::size_t i = 0; i < n && i < keep->entries.size(); ++i) {
            if (keep->entries[i].id != 0) {
                // Held by a shared pointer so a listener that connects more (and so moves the
                // list) cannot pull the running function away.
                auto fn = keep->entries[i].fn;
                (*fn)(args...);
            }
        }
    }

    std::size_t listenerCount() const {
        std::size_t n = 0;
        for (const auto& e : slots_->entries) {
            n += e.id != 0;
        }
        return n;
    }
    void disconnectAll() {
        for (auto& e : slots_->entries) {
            e.id = 0;
        }
        if (slots_->emitting == 0) {
            slots_->compact();
        }
    }

private:
    struct Entry {
        std::uint64_t id;
        std::shared_ptr<std::function<void(Args...)>> fn;
    };
    struct Slots final : detail::SignalSlots {
        std::vector<Entry> entries;
        std::uint64_t nextId = 0;
        int emitting = 0;
        void disconnect(std::uint64_t id) override {
            for (auto& e : entries) {
                if (e.id == id) {
                    e.id = 0;
                }
            }
            if (emitting == 0) {
                compact();
            }
        }
        void compact() {
            std::erase_if(entries, [](const Entry& e) { return e.id == 0; });
        }
    };
    std::shared_ptr<Slots> slots_;
};

}  // namespace engine
