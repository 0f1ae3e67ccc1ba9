#pragma once

#include <filesystem>
#include <future>
#include <memory>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/text/FontLibrary.h"
#include "engine/ui/Texture.h"

namespace player {

/// Starts decoding the picture files of shownPictureFiles, on a few threads of their own; the
/// future gives them (as decodePictureFiles does) once all are read, for
/// TextureCache::adoptDecoded. Touches the engine only before it returns.
std::future<std::vector<std::shared_ptr<const engine::ui::Texture>>> decodeShownPictures(
    engine::Engine& engine, const std::filesystem::path& baseDirectory);

/// The files of the textures that the root canvases' shown images draw and that have no
/// pixels of their own, each once, relative paths under `baseDirectory`.
std::vector<std::filesystem::path> shownPictureFiles(engine::Engine& engine,
                                                     const std::filesystem::path& baseDirectory);

/// The files read as engine::ui::loadTextureFile reads them; one that cannot be read is left
/// out (the renderer reports it when it draws the picture). Touches no engine.
std::vector<std::shared_ptr<const engine::ui::Texture>> decodePictureFiles(
    const std::vector<std::filesystem::path>& files);

/// Lays out every shown text of the root canvases as the renderer lays it out, so the faces
/// it uses are open and its glyphs measured (the fonts keep both) before the first frame; rich
/// labels keep their layouts. The canvas scale may still change before the frame (the boot
/// step sets the UI scale when it starts): layouts are in canvas units and keep their faces.
void layOutShownTexts(engine::Engine& engine, engine::FontLibrary& fonts);

}  // namespace player
