/*
 * Connects a label's public fields and text to a lazily made RichText, which does the parsing and
 * layout. Fields may be set directly at any time, so layout and parse queries first go through
 * applySettings, which hands over what differs. Origins and hit tests are then computed from the
 * layout's size and the label's rectangle. The sprite sheets found by parsing are mirrored in
 * child objects, brought up to date at creation and when the text changes.
 */
#include "engine/ui/RichLabel.h"

#include "engine/core/Engine.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TextChangeNotifier.h"

namespace engine::ui {

namespace {
TextAlignment horizontalOf(LabelAlignment a) {
    switch (a) {
        case LabelAlignment::Top:
        case LabelAlignment::Center:
        case LabelAlignment::Bottom:
            return TextAlignment::Center;
        case LabelAlignment::TopRight:
        case LabelAlignment::Right:
        case LabelAlignment::BottomRight:
            return TextAlignment::Right;
        default:
            return TextAlignment::Left;
    }
}

/// 0 for top, 0.5 for middle, 1 for bottom rows.
float verticalOf(LabelAlignment a) {
    switch (a) {
        case LabelAlignment::Left:
        case LabelAlignment::Center:
        case LabelAlignment::Right:
            return 0.5f;
        case LabelAlignment::BottomLeft:
        case LabelAlignment::Bottom:
        case LabelAlignment::BottomRight:
            return 1.0f;
        default:
            return 0.0f;
    }
}

TextColor toTextColor(const Color& c) {
    auto byte = [](float v) {
        v = v < 0 ? 0 : (v > 1 ? 1 : v);
        return static_cast<std::uint8_t>(v * 255.0f + 0.5f);
    };
    return TextColor{byte(c.r), byte(c.g), byte(c.b), byte(c.a)};
}
}  // namespace

FontService::FontService(Engine& engine) : fonts(engine.log(), FontFiles::ofGame()) {}

FontService& FontService::of(Engine& engine) {
    return engine.service<FontService>();
}

void RichLabel::onCreate() {
    Graphic::onCreate();
    syncSubMeshes();
}

// Gives a new RichText the current text at once, because setText passes text on only when one
// already exists. Without this, a text set before the first layout would be lost.
RichText& RichLabel::richText() {
    if (!rich_.get()) {
        rich_.get() =
            std::make_unique<RichText>(FontService::of(engine()).fonts, engine().log(), describe());
        rich_.get()->setText(text_);
    }
    return *rich_.get();
}

// The width comes from the caller, so a walk that already placed the label saves the lookup
// through its parents.
void RichLabel::applySettings(float width) {
    RichText& rich = richText();
    TextLayoutSettings settings;
    settings.fontSize = fontSize;
    settings.width = width;
    settings.wordWrap = wordWrap;
    settings.lineSpacing = lineSpacing;
    settings.alignment = horizontalOf(alignment);
    settings.color = toTextColor(color);
    if (!(settings == rich.settings())) {
        rich.setSettings(settings);
    }
    // A resolver cannot be compared; one given or taken away after the first layout counts
    // as a change too.
    if (rich.spriteSheets().defaultSheet != spriteAsset ||
        static_cast<bool>(rich.spriteSheets().resolver) != static_cast<bool>(sheetResolver)) {
        rich.setSpriteSheets({spriteAsset, sheetResolver});
    }
}

// An equal text changes nothing: no new revision, no notification. Otherwise the text, the
// revision and the sub-meshes are updated before the notifier runs, so a listener that reads the
// label back sees the new state.
void RichLabel::setText(std::string text) {
    if (text == text_) {
        return;
    }
    text_ = std::move(text);
    ++textRevision_;
    if (rich_.get()) {
        rich_.get()->setText(text_);
    }
    // Sub-meshes are child objects, so they wait until the label is attached and created; onCreate
    // makes them for a text set earlier.
    if (attached() && created()) {
        syncSubMeshes();
    }
    TextChangeNotifier::of(engine()).notify(*this);
}

const TextLayout& RichLabel::layout() {
    return layoutIn(rectTransform().rect());
}

const TextLayout& RichLabel::layoutIn(const Rect& rect) {
    applySettings(rect.width);
    return richText().layout();
}

const ParsedText& RichLabel::parsed() {
    applySettings(rectTransform().rect().width);
    return richText().parsed();
}

Vec2 RichLabel::textOrigin() {
    return textOriginIn(rectTransform().rect());
}

Vec2 RichLabel::textOriginIn(const Rect& r) {
    const TextLayout& laid = layoutIn(r);
    // The free height is shared out by row. With a rectangle 100 high, a text 40 high and a middle
    // row, the drop is 30. A text taller than the rectangle gives a negative drop in the middle
    // and bottom rows and so starts above the top edge.
    const float drop = (r.height - laid.height) * verticalOf(alignment);
    // A wrapped text is as wide as the rectangle; an unwrapped one is as wide as its widest
    // line, and the alignment places that block in the rectangle.
    float shift = 0.0f;
    switch (horizontalOf(alignment)) {
        case TextAlignment::Center:
            shift = (r.width - laid.width) * 0.5f;
            break;
        case TextAlignment::Right:
            shift = r.width - laid.width;
            break;
        case TextAlignment::Left:
            break;
    }
    return {r.xMin() + shift, r.yMax() - drop};
}

std::optional<TextPoint> RichLabel::textPointAt(Vec2 screenPoint, const Camera* camera) {
    auto local = rectTransform().screenPointToLocalPoint(screenPoint, camera);
    if (!local) {
        return std::nullopt;
    }
    const Vec2 origin = textOrigin();
    // Flips the y axis: local space grows upward, text space downward. With the origin at y = 20,
    // a local y of 5 is 15 below the top of the text.
    return TextPoint{local->x - origin.x, origin.y - local->y};
}

int RichLabel::findIntersectingLink(Vec2 screenPoint, const Camera* camera) {
    auto p = textPointAt(screenPoint, camera);
    return p ? layout().linkAt(*p) : -1;
}

// Looks at direct children only and keeps their order, which syncSubMeshes relies on to pair the
// k-th mesh with the k-th sheet. Reordering these children would change the pairing.
std::vector<RichLabelSubMesh*> RichLabel::subMeshes() {
    std::vector<RichLabelSubMesh*> out;
    for (std::size_t i = 0; i < object().childCount(); ++i) {
        if (auto* m = object().child(i).getComponent<RichLabelSubMesh>()) {
            out.push_back(m);
        }
    }
    return out;
}

void RichLabel::syncSubMeshes() {
    const auto& sheets = parsed().sheets;
    auto meshes = subMeshes();
    for (std::size_t k = 0; k < sheets.size(); ++k) {
        RichLabelSubMesh* mesh = k < meshes.size() ? meshes[k] : nullptr;
        if (mesh == nullptr) {
            auto& child = engine().createObject("SubMesh [" + sheets[k]->name() + "]", &object());
            mesh = &child.addComponent<RichLabelSubMesh>();
        }
        // A new mesh has no sheet yet, so it is filled in here too. A reused mesh gets a new
        // texture only when its sheet differs, so a text change that keeps the sheets leaves the
        // textures alone.
        if (mesh->spriteAsset != sheets[k]) {
            mesh->spriteAsset = sheets[k];
            mesh->texture =
                Texture::create(sheets[k]->name(), sheets[k]->textureWidth(),
                                sheets[k]->textureHeight(), {}, sheets[k]->texturePath());
        }
    }
}

}  // namespace engine::ui
