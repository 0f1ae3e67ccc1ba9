/*
 * Checks how sprites are cut from textures, how images place, slice and tint them, how the
 * resource store lists them by folder, and how picture files are read. The Sprite, Texture and
 * ImageFile tests use plain values, while the ImageTest ones run on the engine and root canvas of
 * the UiTest fixture. Expected rectangles are worked out by hand from sheet(), a texture given
 * only a name and a size. The two tests that read files write their own pictures into a temporary
 * directory and delete it as their last step.
 */
#include <unistd.h>

#include <cstdio>
#include <filesystem>

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include "UiTestSupport.h"
#include "engine/ui/ImageFile.h"
#include "engine/ui/Resources.h"

namespace engine::ui {
namespace {

using testing::UiTest;

std::shared_ptr<const Texture> sheet(int w = 256, int h = 128) {
    return Texture::create("Sheet", w, h);
}

TEST(Sprite, CutFromATextureRectangleWithPivotAndPixelsPerUnit) {
    // World size is the cut divided by the pixels per unit: 48 / 100 = 0.48 and 24 / 100 = 0.24.
    // The dense sprite below gives 48 / 24 = 2 and 24 / 24 = 1 from a cut of the same size.
    auto sprite = Sprite::create(sheet(), {64, 32, 48, 24}, {0.5f, 0.5f}, 100.0f);
    ASSERT_TRUE(sprite);
    // Until setName() is called, a sprite answers with the name of its texture.
    EXPECT_EQ(sprite->name(), "Sheet");
    sprite->setName("Heart");
    EXPECT_EQ(sprite->name(), "Heart");
    EXPECT_EQ(sprite->rect(), (Rect{64, 32, 48, 24}));
    EXPECT_EQ(sprite->pivot(), (Vec2{0.5f, 0.5f}));
    EXPECT_EQ(sprite->size(), (Vec2{0.48f, 0.24f}));
    EXPECT_EQ(sprite->texture()->width(), 256);
    auto dense = Sprite::create(sheet(), {0, 0, 48, 24}, {0, 1}, 24.0f);
    ASSERT_TRUE(dense);
    EXPECT_EQ(dense->size(), (Vec2{2, 1}));
    EXPECT_EQ(Sprite::fromTexture(sheet())->rect(), (Rect{0, 0, 256, 128}));
}

TEST(Sprite, RefusesWhatCannotBeCut) {
    struct Case {
        const char* what;
        Rect rect;
        float ppu;
    };
    // Each row breaks one rule of the 256 × 128 sheet: 250 + 10 = 260 passes the width and 120 +
    // 10 = 130 passes the height. The NaN row matters because every ordered comparison with NaN is
    // false, so a test such as x < 0 alone would let it through.
    const Case cases[] = {
        {"empty", {0, 0, 0, 10}, 100},
        {"past the right edge", {250, 0, 10, 10}, 100},
        {"past the bottom edge", {0, 120, 10, 10}, 100},
        {"negative corner", {-1, 0, 10, 10}, 100},
        {"zero pixels per unit", {0, 0, 10, 10}, 0},
        {"not a number", {std::nanf(""), 0, 10, 10}, 100},
    };
    for (const Case& c : cases) {
        EXPECT_FALSE(Sprite::create(sheet(), c.rect, {0.5f, 0.5f}, c.ppu)) << c.what;
    }
    EXPECT_FALSE(Sprite::create(nullptr, {0, 0, 1, 1}));
    // The far edges are inclusive: a cut may end exactly at 256 and 128.
    EXPECT_TRUE(Sprite::create(sheet(), {0, 0, 256, 128})) << "the whole texture fits";
}

TEST(Texture, PixelsMustMatchTheSize) {
    // A 2 × 2 texture with four bytes per pixel needs 16 bytes, so 15 is one short.
    EXPECT_FALSE(Texture::create("bad", 2, 2, std::vector<std::uint8_t>(15)));
    EXPECT_FALSE(Texture::create("bad", 0, 2));
    auto red = Texture::solid("red", 2, 3, {1, 0, 0, 1});
    ASSERT_TRUE(red);
    // 2 × 3 pixels of four bytes each make 24.
    EXPECT_EQ(red->pixels().size(), 24u);
    // (1, 2) is the last valid pixel. Column 2 on the next line is one past the width and must
    // read as clear instead of running into the next row.
    EXPECT_EQ(red->pixel(1, 2), (Color{1, 0, 0, 1}));
    EXPECT_EQ(red->pixel(2, 0), Color::clear());
}

class ImageTest : public UiTest {};

TEST_F(ImageTest, PreserveAspectFitsThePictureInsideTheRectangle) {
    auto picture = Sprite::create(Texture::create("Wide", 2000, 1000), {0, 0, 2000, 1000});
    auto& image = makeImage(*canvas, {.size = Vec2{1080, 1920}, .sprite = picture});
    EXPECT_EQ(image.drawnRect(), (Rect{-540, -960, 1080, 1920})) << "stretched without the flag";
    image.preserveAspect = true;
    // The picture is 2:1, so the width of 1080 is the limit and the height becomes 540. With the
    // pivot in the middle, the lower edge lies at -270.
    EXPECT_EQ(image.drawnRect(), (Rect{-540, -270, 1080, 540}));
    EXPECT_EQ(image.drawnRect({0, 0, 100, 400}, {0, 0}), (Rect{0, 0, 100, 50}))
        << "the pivot keeps its place: a lower-left pivot puts the picture at the bottom";
    // Here the height of 100 is the limit and the width becomes 200. The upper-right pivot leaves
    // the 200 spare units on the left.
    EXPECT_EQ(image.drawnRect({0, 0, 400, 100}, {1, 1}), (Rect{200, 0, 200, 100}));
    image.sprite = nullptr;
    EXPECT_EQ(image.drawnRect(), (Rect{-540, -960, 1080, 1920})) << "nothing to keep the aspect of";

    // At 50 pixels per unit the native size is twice the pixel size: 50 × 200 pixels become 100 ×
    // 400 canvas units.
    image.sprite = Sprite::create(Texture::create("Tall", 50, 200), {0, 0, 50, 200}, {}, 50.0f);
    image.setNativeSize();
    EXPECT_EQ(image.rectTransform().sizeDelta, (Vec2{100, 400}));
}

TEST_F(ImageTest, SlicedImagesKeepTheirCornersAndStretchTheRest) {
    // A 40 × 40 cut at (10, 20) of its sheet with borders 8 left, 4 bottom, 12 right, 16 top.
    auto round = Sprite::create(sheet(), {10, 20, 40, 40});
    round->setBorder({.left = 8, .bottom = 4, .right = 12, .top = 16});
    Image& image = makeImage(*canvas, {.size = Vec2{200, 100}, .sprite = round});
    std::vector<ImageSlice> parts;
    // A border alone does not slice the picture; the image type has to ask for it as well.
    image.slices({0, 0, 200, 100}, {0.5f, 0.5f}, parts);
    ASSERT_EQ(parts.size(), 1u) << "a simple image is one part";
    EXPECT_EQ(parts[0].source, (Rect{10, 20, 40, 40}));

    image.type = ImageType::Sliced;
    parts.clear();
    image.slices({0, 0, 200, 100}, {0.5f, 0.5f}, parts);
    // The parts run left to right, row by row from the bottom: 0 is the lower-left corner, 4 the
    // centre, 8 the upper-right corner. Source rectangles count y downwards from the top of the
    // sheet, local ones upwards, so the lowest 4 rows of the cut start at 20 + 40 - 4 = 56.
    ASSERT_EQ(parts.size(), 9u);
    // Bottom-left corner: the cut's lower-left pixels, at their own size.
    EXPECT_EQ(parts[0].source, (Rect{10, 56, 8, 4}));
    EXPECT_EQ(parts[0].local, (Rect{0, 0, 8, 4}));
    // Centre: stretched both ways.
    EXPECT_EQ(parts[4].source, (Rect{18, 36, 20, 20}));
    // The centre takes what the borders leave: 200 - 8 - 12 = 180 wide and 100 - 4 - 16 = 80 high.
    EXPECT_EQ(parts[4].local, (Rect{8, 4, 180, 80}));
    // Top-right corner.
    EXPECT_EQ(parts[8].source, (Rect{38, 20, 12, 16}));
    // The corner keeps its 12 × 16 size and ends at the far edges: 200 - 12 = 188 and 100 - 16 =
    // 84.
    EXPECT_EQ(parts[8].local, (Rect{188, 84, 12, 16}));

    // Narrower than its two side corners: the corners shrink alike and the middle goes.
    parts.clear();
    // The side borders need 8 + 12 = 20 units but only 10 are there, so the scale is 0.5. It
    // applies to the heights too, which turns the 8 × 4 corner into 4 × 2. Without the middle
    // column, 3 rows of 2 parts remain.
    image.slices({0, 0, 10, 100}, {0.5f, 0.5f}, parts);
    ASSERT_EQ(parts.size(), 6u);
    EXPECT_EQ(parts[0].local, (Rect{0, 0, 4, 2}));

    // A border wider than the cut is clamped; no border draws as one part.
    round->setBorder({.left = 100, .right = 100});
    // Left is clamped first to the cut's 40 pixels, which leaves nothing for right.
    EXPECT_EQ(round->border(), (SpriteBorder{.left = 40}));
    round->setBorder({});
    parts.clear();
    image.slices({0, 0, 200, 100}, {0.5f, 0.5f}, parts);
    EXPECT_EQ(parts.size(), 1u);
}

TEST_F(ImageTest, AGraphicAddedToABareObjectGetsARectangle) {
    auto& bare = engine.createObject("Banner", &canvas->object());
    EXPECT_EQ(bare.getComponent<Graphic>(), nullptr);
    auto& image = bare.addComponent<Image>();
    image.color = Color::clear();
    // Adding the image must bring the rectangle along, since the object was created without one.
    EXPECT_NE(bare.getComponent<RectTransform>(), nullptr);
    EXPECT_EQ(bare.getComponent<Graphic>(), &image);
    EXPECT_EQ(image.drawnColor(), Color::clear());
    // The hit depends on the rectangle and not on the alpha, so the clear colour set above makes
    // no difference.
    EXPECT_EQ(events().raycast(at(0, 0)).object.get(), &bare)
        << "a transparent image still takes hits";
}

TEST_F(ImageTest, DrawnColourCombinesTintAndGroupAlpha) {
    auto& image = makeImage(*canvas, {.color = {1, 0.5f, 1, 0.8f}});
    image.setTint({0.5f, 1, 1, 0.5f});
    // Colour and tint multiply channel by channel, and the group alpha touches only the alpha: 0.8
    // × 0.5 × 0.5 = 0.2.
    EXPECT_EQ(image.drawnColor(0.5f), (Color{0.5f, 0.5f, 1, 0.2f}));
}

TEST_F(ImageTest, ResourcesListSpritesUnderAPathInAStableOrder) {
    auto& res = Resources::of(engine);
    auto make = [](const char* name) {
        auto s = Sprite::create(sheet(), {0, 0, 8, 8});
        s->setName(name);
        return std::shared_ptr<const Sprite>(s);
    };
    res.addSprite("Sprite Assets/Marrowgate Scene/Walls", make("Walls_2"));
    res.addSprite("Sprite Assets/Marrowgate Scene", make("Loose"));
    // Slashes at either end are ignored, so this lands in the same folder as Walls_2.
    res.addSprite("/Sprite Assets/Marrowgate Scene/Walls/", make("Walls_1"));
    // The path begins with the same text as the folder listed below but names a neighbour.
    // Matching has to stop at a path separator, or this sprite would be listed and removed with
    // the others.
    res.addSprite("Sprite Assets/Marrowgate Scene 2", make("Other"));
    res.addSprite("Sprite Assets/Marrowgate Scene/A", make("A_0"));
    res.addSprite("Sprite Assets/Marrowgate Scene/A", nullptr);
    EXPECT_TRUE(engine.log().contains(LogLevel::Warning, "missing sprite"));

    std::vector<std::string> names;
    for (const auto& s : res.loadAllSprites("Sprite Assets/Marrowgate Scene")) {
        names.push_back(s->name());
    }
    // Folders come in path order, the parent before its children, and sprites within a folder in
    // the order they were added. That is why Walls_2 stands before Walls_1.
    EXPECT_EQ(names, (std::vector<std::string>{"Loose", "A_0", "Walls_2", "Walls_1"}));
    EXPECT_EQ(res.loadAllSprites("Sprite Assets/Marrowgate Scene/Walls").size(), 2u);
    EXPECT_TRUE(res.loadAllSprites("Sprite Assets/marrowgate scene").empty()) << "case counts";
    EXPECT_TRUE(res.loadAllSprites("Sprite Assets/Nowhere").empty());
    // The search goes down into subfolders, and the sprite name is case-sensitive.
    EXPECT_EQ(res.findSprite("Sprite Assets", "Other")->name(), "Other");
    EXPECT_EQ(res.findSprite("Sprite Assets", "other"), nullptr);

    res.removeSprites("Sprite Assets/Marrowgate Scene");
    EXPECT_EQ(res.spriteCount(), 1u) << "only the neighbour folder is left";
}

TEST_F(ImageTest, ImageFilesLoadIntoTexturesAndDamagedOnesAreLogged) {
    // The process id keeps test runs going on at the same time out of each other's files.
    const auto dir = std::filesystem::temp_directory_path() /
                     ("phonestory_ui_test_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const auto png = dir / "Wallpaper_1.png";
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 3, 2, 32, SDL_PIXELFORMAT_RGBA32);
    ASSERT_NE(surface, nullptr);
    auto* px = static_cast<std::uint8_t*>(surface->pixels);
    for (int row = 0; row < 2; ++row) {
        for (int col = 0; col < 3; ++col) {
            // Rows are stepped by the pitch, in bytes, because a surface may pad its rows beyond 3
            // × 4 bytes.
            std::uint8_t* p = px + row * surface->pitch + col * 4;
            // Red encodes the column and green the row, so a swapped axis or a flipped picture
            // shows up in the pixel checked below: column 2, row 1 gives 200, 200, 7.
            p[0] = static_cast<std::uint8_t>(col * 100);
            p[1] = static_cast<std::uint8_t>(row * 200);
            p[2] = 7;
            p[3] = 255;
        }
    }
    ASSERT_EQ(IMG_SavePNG(surface, png.string().c_str()), 0) << IMG_GetError();
    SDL_FreeSurface(surface);

    auto sprite = addSpriteFile(Resources::of(engine), "Sprite Assets/Test", png, engine.log());
    ASSERT_TRUE(sprite);
    EXPECT_EQ(sprite->name(), "Wallpaper_1");
    EXPECT_EQ(sprite->texture()->width(), 3);
    EXPECT_EQ(sprite->texture()->height(), 2);
    EXPECT_EQ(sprite->texture()->path(), png.string());
    EXPECT_FALSE(sprite->texture()->hasPixels());  // decoded when first drawn
    // Unlike addSpriteFile(), this call decodes the pixels at once.
    auto read = loadTextureFile(png, engine.log());
    ASSERT_TRUE(read);
    EXPECT_EQ(read->pixel(2, 1), (Color{200 / 255.0f, 200 / 255.0f, 7 / 255.0f, 1}));
    EXPECT_EQ(Resources::of(engine).loadAllSprites("Sprite Assets/Test").size(), 1u);

    const auto broken = dir / "broken.png";
    std::FILE* f = std::fopen(broken.string().c_str(), "wb");
    ASSERT_NE(f, nullptr);
    std::fputs("not a picture", f);
    std::fclose(f);
    EXPECT_FALSE(loadTextureFile(broken, engine.log()));
    EXPECT_FALSE(loadTextureFile(dir / "missing.png", engine.log()));
    // One error each for the damaged and the absent file; the successful loads before them must
    // have logged none.
    EXPECT_EQ(engine.log().count(LogLevel::Error), 2u);
    EXPECT_EQ(engine.log().entries().back().context, (dir / "missing.png").string());
    std::filesystem::remove_all(dir);
}

TEST(ImageFile, TheSizeComesFromAPngOrJpegHeaderAlone) {
    const auto dir =
        std::filesystem::temp_directory_path() / ("phonestory-size-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    // Width and height differ so that a reader that swaps them fails.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 37, 21, 32, SDL_PIXELFORMAT_RGBA32);
    ASSERT_NE(surface, nullptr);
    ASSERT_EQ(IMG_SavePNG(surface, (dir / "a.png").string().c_str()), 0);
    ASSERT_EQ(IMG_SaveJPG(surface, (dir / "a.jpg").string().c_str(), 80), 0);
    ASSERT_EQ(SDL_SaveBMP(surface, (dir / "a.bmp").string().c_str()), 0);
    SDL_FreeSurface(surface);
    auto cut = [&](const char* from, const char* to, std::size_t bytes) {
        std::filesystem::copy_file(dir / from, dir / to);
        std::filesystem::resize_file(dir / to, bytes);
    };
    // A PNG holds an 8-byte signature, 8 bytes of chunk length and type, then the width and the
    // height of 4 bytes each. Cutting at 20 bytes keeps the width and loses the height.
    cut("a.png", "short.png", 20);
    cut("a.jpg", "short.jpg", 30);

    struct Case {
        const char* file;
        bool readable;
    };
    // The BMP is a sound picture in a format the reader does not take, so it gives no size, just
    // like the cut files and the absent one.
    for (const Case& c :
         {Case{"a.png", true}, Case{"a.jpg", true}, Case{"a.bmp", false}, Case{"short.png", false},
          Case{"short.jpg", false}, Case{"missing.png", false}}) {
        const auto size = readImageSize(dir / c.file);
        ASSERT_EQ(size.has_value(), c.readable) << c.file;
        if (size) {
            EXPECT_EQ(size->width, 37) << c.file;
            EXPECT_EQ(size->height, 21) << c.file;
        }
    }
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace engine::ui
