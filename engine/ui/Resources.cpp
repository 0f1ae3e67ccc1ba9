/*
 * Keeps sprites in one map ordered by path and answers lookups for a path together with its
 * sub-paths. Paths go through normalise before they meet the map, so the keys carry no outer
 * slashes. Removing and loading use the same scan: start at lower_bound, run while the keys begin
 * with the wanted path, and let lies pick out the real sub-paths.
 */
#include "engine/ui/Resources.h"

#include <fmt/core.h>

#include "engine/core/Engine.h"

namespace engine::ui {

Resources::Resources(Engine& engine) : log_(engine.log()) {}

Resources& Resources::of(Engine& engine) {
    return engine.service<Resources>();
}

std::string_view Resources::normalise(std::string_view path) {
    while (!path.empty() && path.front() == '/') {
        path.remove_prefix(1);
    }
    while (!path.empty() && path.back() == '/') {
        path.remove_suffix(1);
    }
    return path;
}

// The size test comes first, so the index stays in range. For "A/BC" under "A/B" the character at
// index 3 is 'C', not '/', so it is refused. An empty path has everything under it.
bool Resources::lies(std::string_view candidate, std::string_view under) {
    if (under.empty()) {
        return true;
    }
    if (!candidate.starts_with(under)) {
        return false;
    }
    return candidate.size() == under.size() || candidate[under.size()] == '/';
}

void Resources::addSprite(std::string_view path, std::shared_ptr<const Sprite> sprite) {
    const auto key = normalise(path);
    if (!sprite) {
        log_.warning(fmt::format("a missing sprite was not added under '{}'", key), "Resources");
        return;
    }
    auto it = byPath_.find(key);
    if (it == byPath_.end()) {
        it = byPath_.emplace(std::string(key), std::vector<std::shared_ptr<const Sprite>>{}).first;
    }
    it->second.push_back(std::move(sprite));
}

void Resources::removeSprites(std::string_view path) {
    const auto key = normalise(path);
    // The scan must not stop at the first key that lies refuses: "A/B-x" sorts between "A/B" and
    // "A/B/C", because '-' comes before '/'. An empty key removes everything.
    for (auto it = byPath_.lower_bound(key); it != byPath_.end() && it->first.starts_with(key);) {
        it = lies(it->first, key) ? byPath_.erase(it) : std::next(it);
    }
}

std::vector<std::shared_ptr<const Sprite>> Resources::loadAllSprites(std::string_view path) const {
    const auto key = normalise(path);
    std::vector<std::shared_ptr<const Sprite>> out;
    for (auto it = byPath_.lower_bound(key); it != byPath_.end() && it->first.starts_with(key);
         ++it) {
        if (lies(it->first, key)) {
            out.insert(out.end(), it->second.begin(), it->second.end());
        }
    }
    return out;
}

std::shared_ptr<const Sprite> Resources::findSprite(std::string_view path,
                                                    std::string_view name) const {
    for (auto& sprite : loadAllSprites(path)) {
        if (sprite->name() == name) {
            return sprite;
        }
    }
    return nullptr;
}

std::size_t Resources::spriteCount() const {
    std::size_t n = 0;
    for (const auto& [path, sprites] : byPath_) {
        n += sprites.size();
    }
    return n;
}

}  // namespace engine::ui
