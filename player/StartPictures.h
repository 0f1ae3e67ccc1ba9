#pragma once

#include <filesystem>
#include <memory>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/ui/Texture.h"

namespace player {

/// The picture files that the first frame of `engine`'s scene draws, decoded ahead of it: one
/// texture with pixels (named and carrying the path as engine::ui::loadTextureFile gives them)
/// for each file of an active image's texture that has no pixels of its own, read from
/// `baseDirectory` when relative. A file that cannot be read is left out; the renderer reports
/// it when it draws the picture. Needs no renderer or video device, so it may run on another
/// thread while the window opens, as long as nothing else uses the engine meanwhile.
std::vector<std::shared_ptr<const engine::ui::Texture>> decodeStartPictures(
    engine::Engine& engine, const std::filesystem::path& baseDirectory);

}  // namespace player
