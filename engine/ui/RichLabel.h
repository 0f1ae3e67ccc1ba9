#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/NotCopied.h"
#include "engine/text/FontLibrary.h"
#include "engine/text/RichText.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Label.h"
#include "engine/ui/Texture.h"

namespace engine::ui {

class Camera;

/// The engine run's text font (the game's DejaVu Sans, FontFiles::ofGame), made on first use:
/// `FontService::of(engine).fonts`.
class FontService {
public:
    explicit FontService(Engine& engine);
    static FontService& of(Engine& engine);
    FontLibrary fonts;
};

/// One sprite sheet a rich label draws inline pictures from: a child object of the label per
/// sheet, in the order the text first uses them (material reference index k + 1 for the
/// k-th). Made and kept up to date by the label; game code reads it.
class RichLabelSubMesh final : public Component {
    PHONESTORY_COMPONENT(RichLabelSubMesh)
public:
    std::shared_ptr<const SpriteSheetAsset> spriteAsset;
    /// The sheet's picture as a texture (pixels loaded by the renderer from its path).
    std::shared_ptr<const Texture> texture;
};

/// A label with markup: bold, italic, colour, links and inline pictures (see Markup.h). It is
/// laid out with real font metrics at its rectangle's width, and exposes the link and
/// character records of that layout and a link hit test at a screen point.
///
/// Setting a different text raises the TextChangeNotifier with this label inside the call.
/// Layout is redone when the text, a setting or the rectangle's width changed since.
class RichLabel : public Graphic {
    PHONESTORY_COMPONENT(RichLabel)
public:
    RichLabel() = default;
    explicit RichLabel(std::string text) : text_(std::move(text)) {}

    /// Em size in canvas units.
    float fontSize = 36.0f;
    LabelAlignment alignment = LabelAlignment::TopLeft;
    bool wordWrap = true;
    /// Extra space between lines, canvas units.
    float lineSpacing = 0.0f;
    /// The sheet that <sprite name="x"> draws from; others are found by `sheetResolver`.
    std::shared_ptr<const SpriteSheetAsset> spriteAsset;
    SpriteSheetResolver sheetResolver;

    const std::string& text() const { return text_; }
    void setText(std::string text);
    /// Grows by one with every different text set, so a layout can tell that the text changed
    /// without keeping a copy of it. A copy made from a template starts from the template's.
    std::uint64_t textRevision() const { return textRevision_; }

    /// The layout at the current rectangle; valid until the next change of the label.
    const TextLayout& layout();
    /// The same for a caller that knows the label's local rectangle already (a walk that placed
    /// it): the rectangle is not looked up again.
    const TextLayout& layoutIn(const Rect& rect);
    /// The parsed markup (links with first character and length in the visible text).
    const ParsedText& parsed();
    const std::vector<LinkRecord>& links() { return layout().links; }
    const std::vector<CharacterRecord>& characters() { return layout().characters; }

    /// The text-local point (origin at the top of the laid-out text's left edge, y down) of a
    /// screen point, or empty when the screen point cannot be mapped.
    std::optional<TextPoint> textPointAt(Vec2 screenPoint, const Camera* camera = nullptr);
    /// The index of the link under a screen point, or -1.
    int findIntersectingLink(Vec2 screenPoint, const Camera* camera = nullptr);
    /// Where the laid-out text's top-left corner lies in the label's local space (canvas
    /// units from the pivot, y up), after alignment.
    Vec2 textOrigin();
    /// The same in a known local rectangle (see layoutIn).
    Vec2 textOriginIn(const Rect& rect);

    /// The sub-mesh children, one per sheet the text uses, in material order.
    std::vector<RichLabelSubMesh*> subMeshes();

    void onCreate() override;

private:
    RichText& richText();
    void applySettings(float width);
    void syncSubMeshes();

    std::string text_;
    std::uint64_t textRevision_ = 0;
    /// Laid out afresh by a copy.
    NotCopied<std::unique_ptr<RichText>> rich_;
};

}  // namespace engine::ui
