#pragma once

#include <bit>
#include <cstdint>
#include <string_view>

namespace player {

/// A 64-bit digest of the values that decide how something looks (FNV-1a over their bytes),
/// so two frames' versions of it compare in one step. Floats count by their bits: any
/// change, however small, is a change.
class Fingerprint {
public:
    Fingerprint& add(std::uint64_t v) {
        for (int i = 0; i < 8; ++i) {
            byte(static_cast<std::uint8_t>(v >> (8 * i)));
        }
        return *this;
    }
    Fingerprint& add(int v) {
        return add(static_cast<std::uint64_t>(static_cast<std::uint32_t>(v)));
    }
    Fingerprint& add(float v) {
        return add(static_cast<std::uint64_t>(std::bit_cast<std::uint32_t>(v)));
    }
    Fingerprint& add(bool v) { return add(static_cast<std::uint64_t>(v ? 1 : 0)); }
    Fingerprint& add(const void* p) {
        return add(static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(p)));
    }
    Fingerprint& add(std::string_view text) {
        add(static_cast<std::uint64_t>(text.size()));
        for (char c : text) {
            byte(static_cast<std::uint8_t>(c));
        }
        return *this;
    }

    std::uint64_t value() const { return hash_; }

private:
    void byte(std::uint8_t b) {
        hash_ ^= b;
        hash_ *= 0x100000001b3ULL;
    }
    std::uint64_t hash_ = 0xcbf29ce484222325ULL;
};

}  // namespace player
