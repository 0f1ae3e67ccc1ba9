/*
 * Checks how a rich label lays out its markup, finds links under a screen point, announces text
 * changes and gives sprite sheets their own sub-meshes. The fixture places its label at a fixed
 * spot, and textAt() turns a point of the text into the screen point that the hit test expects.
 * Several tests change the text or a setting after creation and read the layout or the sub-meshes
 * afterwards, so they rely on the label bringing these up to date.
 */
#include "engine/ui/RichLabel.h"

#include "UiTestSupport.h"
#include "engine/ui/TextChangeNotifier.h"

namespace engine::ui {
namespace {

class RichLabelTest : public testing::UiTest {
protected:
    /// A top-left-aligned label whose rectangle's top-left corner is the canvas point
    /// (-200, 300), 400 wide.
    RichLabel& label(std::string text) {
        // The rectangle is centred on (0, 250), which puts its left edge at 0 - 200 = -200 and its
        // top at 250 + 50 = 300. textAt() relies on these numbers, so change both together. It
        // subtracts y because text runs down from the top while canvas units run up.
        return makeRichLabel(*canvas, {.name = "Message",
                                       .anchoredPosition = {0, 250},
                                       .size = Vec2{400, 100},
                                       .text = std::move(text),
                                       .fontSize = 24});
    }
    /// The screen point of a text-local point of that label.
    static Vec2 textAt(float x, float y) { return at(-200 + x, 300 - y); }
};

TEST_F(RichLabelTest, LinkHitTestAtScreenPointsFollowsTheLayout) {
    auto& l = label(R"(See <link="ID">this picture</link> and <link="https://x.org">that</link>)");
    const auto& layout = l.layout();
    ASSERT_EQ(layout.links.size(), 2u);
    EXPECT_EQ(layout.links[0].id, "ID");
    const auto& first = layout.characters[layout.links[0].firstCharacterIndex];
    // The index of a link's last character is its first index plus its length, less one.
    const auto& lastOfSecond =
        layout.characters[layout.links[1].firstCharacterIndex + layout.links[1].length - 1];
    const float midY = (first.box.y + first.box.bottom()) / 2;
    // The result is the position of the link in layout.links, or -1 for none. The probes sit one
    // or two units to either side of a box edge to pin down where a link begins and ends.
    EXPECT_EQ(l.findIntersectingLink(textAt(first.box.x + 1, midY)), 0);
    EXPECT_EQ(l.findIntersectingLink(textAt(first.box.x - 1, midY)), -1) << "the space before";
    EXPECT_EQ(l.findIntersectingLink(textAt(lastOfSecond.box.right() - 1, midY)), 1);
    EXPECT_EQ(l.findIntersectingLink(textAt(lastOfSecond.box.right() + 2, midY)), -1);
}

TEST_F(RichLabelTest, TextChangesAreAnnouncedOnceAndSheetsBecomeSubMeshes) {
    auto sheet = std::make_shared<SpriteSheetAsset>("Emoji", "Sprite Assets/Emoji.png", 64, 32);
    sheet->addGlyph("smile", PixelRect{0, 0, 32, 32});
    auto& l = label("plain");
    l.spriteAsset = sheet;
    std::vector<Graphic*> changed;
    auto c = TextChangeNotifier::of(engine).connect([&](Graphic& g) { changed.push_back(&g); });
    // Setting the text it already has must not count as a change.
    l.setText("plain");
    EXPECT_TRUE(changed.empty());
    l.setText(R"(hi <sprite name="smile">)");
    // Comparing the whole list proves both the sender and that it was announced once.
    EXPECT_EQ(changed, (std::vector<Graphic*>{&l}));
    const auto meshes = l.subMeshes();
    ASSERT_EQ(meshes.size(), 1u);
    EXPECT_EQ(meshes[0]->spriteAsset, sheet);
    EXPECT_EQ(meshes[0]->texture->width(), 64);
    // Index 0 stands for ordinary characters, so the first sheet in use gets 1.
    EXPECT_EQ(l.characters().back().materialReferenceIndex, 1);
}

TEST_F(RichLabelTest, ASheetResolverGivenAfterTheFirstLayoutIsUsed) {
    auto sheet = std::make_shared<SpriteSheetAsset>("Pier", "Sprite Assets/Pier.png", 64, 32);
    sheet->addGlyph("pier", PixelRect{0, 0, 64, 32});
    auto& l = label("plain");
    // Reading the layout here forces a first pass without a resolver. A label that held on to its
    // sheet lookup from that pass would not find "Pier" later.
    ASSERT_FALSE(l.layout().lines.empty());
    // The label has no sprite asset of its own here, so the sheet can only arrive through this
    // function; other names yield null.
    l.sheetResolver = [sheet](std::string_view name) {
        return name == "Pier" ? sheet : std::shared_ptr<const SpriteSheetAsset>();
    };
    l.setText(R"(<sprite="Pier" index=0>)");
    ASSERT_EQ(l.subMeshes().size(), 1u);
    EXPECT_EQ(l.subMeshes()[0]->spriteAsset, sheet);
}

TEST_F(RichLabelTest, CopiesKeepTextAndSettings) {
    auto& l = label("<b>copy</b> me");
    l.fontSize = 30;
    auto& copy = engine.instantiate(l.object(), &canvas->object());
    auto* c = copy.getComponent<RichLabel>();
    EXPECT_EQ(c->text(), "<b>copy</b> me");
    EXPECT_EQ(c->fontSize, 30);
    EXPECT_EQ(c->parsed().links.size(), 0u);
}

}  // namespace
}  // namespace engine::ui

namespace engine::ui {
namespace {

TEST_F(RichLabelTest, AnUnwrappedTextIsPlacedByItsAlignment) {
    auto& l = label("<link=x>hi</link>");
    l.wordWrap = false;
    l.alignment = LabelAlignment::Top;
    const float width = l.layout().width;
    // The text has to be narrower than the rectangle, otherwise there is no spare width for the
    // alignment to share out.
    ASSERT_LT(width, 400.0f);
    const Vec2 origin = l.textOrigin();
    // Half of the spare width goes to the left: a text 40 wide would start at -200 + 360 / 2 =
    // -20.
    EXPECT_FLOAT_EQ(origin.x, -200.0f + (400.0f - width) / 2);
    const auto& first = l.layout().characters.front();
    // Measured from the rectangle's left edge, the text begins at (400 - width) / 2, which is 200
    // - width / 2. The same point without that shift, tried below, lies left of the text and must
    // miss.
    EXPECT_EQ(
        l.findIntersectingLink(textAt(200 - width / 2 + first.box.x + 1, first.box.height / 2)), 0);
    EXPECT_EQ(l.findIntersectingLink(textAt(first.box.x + 1, first.box.height / 2)), -1);
}

}  // namespace
}  // namespace engine::ui
