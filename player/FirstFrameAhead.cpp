/*
 * Does the slow work of a first frame before it is drawn: decoding picture files and laying out
 * texts. Both jobs find their graphics with the same walk over the root canvases, which runs on
 * the calling thread. The decoding threads receive only file paths, so they share no engine state
 * with it. Decoded pictures come back through a future, while text layout leaves its results in
 * the font library and the rich labels.
 */
#include "player/FirstFrameAhead.h"

#include <algorithm>
#include <functional>
#include <future>
#include <set>
#include <utility>

#include <SDL2/SDL_image.h>

#include "engine/core/Log.h"
#include "engine/ui/CanvasRegistry.h"
#include "engine/ui/GraphicWalk.h"
#include "engine/ui/Image.h"
#include "engine/ui/ImageFile.h"
#include "engine/ui/Label.h"
#include "engine/ui/RichLabel.h"
#include "player/LabelLayouts.h"
#include "player/SdlHandles.h"
#include "player/TextureCache.h"

namespace player {

namespace ui = engine::ui;

namespace {

/// The graphics the renderer's walk lists, canvas by canvas.
template <typename Visit>
void forEachShown(engine::Engine& engine, Visit&& visit) {
    std::vector<ui::Canvas*> canvases;
    ui::CanvasRegistry::of(engine).rootCanvasesInDrawOrder(canvases);
    ui::GraphicWalk walk;
    std::vector<ui::DrawnGraphic> drawn;
    for (ui::Canvas* canvas : canvases) {
        drawn.clear();
        walk.collect(*canvas, drawn);
        for (const ui::DrawnGraphic& d : drawn) {
            visit(d);
        }
    }
}

}  // namespace

std::future<std::vector<std::shared_ptr<const ui::Texture>>> decodeShownPictures(
    engine::Engine& engine, const std::filesystem::path& baseDirectory) {
    // A phone screen's wallpaper takes longer than all its icons together: the files are dealt
    // out largest first to a few threads, so the wallpaper has one to itself.
    constexpr std::size_t Threads = 4;
    std::vector<std::pair<std::uintmax_t, std::filesystem::path>> bySize;
    for (std::filesystem::path& file : shownPictureFiles(engine, baseDirectory)) {
        std::error_code error;
        // With an error_code the size query does not throw on a file-system error. A file whose
        // size cannot be read counts as 0, so it sorts to the end but is still handed to a
        // decoder.
        const std::uintmax_t size = std::filesystem::file_size(file, error);
        bySize.emplace_back(error ? 0 : size, std::move(file));
    }
    std::sort(bySize.begin(), bySize.end(), std::greater<>());
    // There are never more shares than files, so no thread starts without work. Six files are
    // dealt as 0 and 4, 1 and 5, 2, 3. With no files there are no shares, and the loop below does
    // not reach its modulo by zero.
    std::vector<std::vector<std::filesystem::path>> shares(std::min(Threads, bySize.size()));
    for (std::size_t i = 0; i < bySize.size(); ++i) {
        shares[i % shares.size()].push_back(std::move(bySize[i].second));
    }
    // SDL_image sets its decoders up at their first use without a lock: here, before the threads.
    IMG_Init(IMG_INIT_JPG | IMG_INIT_PNG);
    std::vector<std::future<std::vector<std::shared_ptr<const ui::Texture>>>> decoding;
    for (const auto& share : shares) {
        // The share is captured by copy because `shares` ends with this function while the threads
        // may still be reading. The async policy makes decoding start now instead of at the first
        // get().
        decoding.push_back(std::async(std::launch::async, [share] {
            const SdlThreadScope sdl;
            return decodePictureFiles(share);
        }));
    }
    // Joins the threads where the pictures are taken.
    return std::async(std::launch::deferred, [decoding = std::move(decoding)]() mutable {
        // Runs in whichever thread calls get() or wait() on the returned future, and blocks there
        // until each share is done. Pictures come out share by share, so their order is not that
        // of the files.
        std::vector<std::shared_ptr<const ui::Texture>> pictures;
        for (auto& part : decoding) {
            for (auto& picture : part.get()) {
                pictures.push_back(std::move(picture));
            }
        }
        return pictures;
    });
}

std::vector<std::filesystem::path> shownPictureFiles(engine::Engine& engine,
                                                     const std::filesystem::path& baseDirectory) {
    std::vector<std::filesystem::path> files;
    std::set<std::filesystem::path> seen;
    forEachShown(engine, [&](const ui::DrawnGraphic& d) {
        const auto* image = dynamic_cast<const ui::Image*>(d.graphic);
        if (image == nullptr || !image->sprite || !image->sprite->texture()) {
            return;
        }
        const ui::Texture& texture = *image->sprite->texture();
        // A texture that already holds pixels needs no decoding, and one without a path has no
        // file to read.
        if (texture.hasPixels() || texture.path().empty()) {
            return;
        }
        std::filesystem::path file = TextureCache::fileOf(texture, baseDirectory);
        // Different textures can resolve to one file, so duplicates are judged by the resolved
        // path. The set takes a copy, which leaves `file` free to be moved into the list.
        if (seen.insert(file).second) {
            files.push_back(std::move(file));
        }
    });
    return files;
}

std::vector<std::shared_ptr<const ui::Texture>> decodePictureFiles(
    const std::vector<std::filesystem::path>& files) {
    std::vector<std::shared_ptr<const ui::Texture>> decoded;
    // Errors are the renderer's to report, once, when it draws the picture.
    engine::Log quiet;
    quiet.setCapture(false);
    for (const std::filesystem::path& file : files) {
        // A failed read adds nothing, so the result can be shorter than `files` and the two must
        // not be matched by index.
        if (auto read = ui::loadTextureFile(file, quiet)) {
            decoded.push_back(std::move(read));
        }
    }
    return decoded;
}

void layOutShownTexts(engine::Engine& engine, engine::FontLibrary& fonts) {
    forEachShown(engine, [&](const ui::DrawnGraphic& d) {
        if (const auto* label = dynamic_cast<const ui::Label*>(d.graphic)) {
            if (!label->text().empty()) {
                // The returned layout is dropped on purpose: the call is made for what it leaves
                // in `fonts`.
                engine::layoutText(plainText(label->text()),
                                   labelPlacement(*label, d.placement.rect.width).settings, fonts);
            }
        } else if (auto* rich = dynamic_cast<ui::RichLabel*>(d.graphic)) {
            if (!rich->text().empty()) {
                rich->layoutIn(d.placement.rect);
            }
        }
    });
}

}  // namespace player
