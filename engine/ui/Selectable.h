#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Color.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/PointerHandlers.h"

namespace engine::ui {

/// How a control shows its state on its target graphic.
enum class Transition {
    /// No visual reaction: the target graphic keeps its own colour.
    None,
    /// The target graphic is tinted with the colour of the state (ColorBlock).
    ColorTint,
};

/// The tints of a control's states, multiplied by `colorMultiplier`.
struct ColorBlock {
    Color normalColor{1.0f, 1.0f, 1.0f, 1.0f};
    Color highlightedColor{0.96f, 0.96f, 0.96f, 1.0f};
    Color pressedColor{0.78f, 0.78f, 0.78f, 1.0f};
    Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
    float colorMultiplier = 1.0f;
};

enum class SelectionState { Normal, Highlighted, Pressed, Disabled };

/// The base of the controls (Button, Toggle, Slider, Dropdown): the interactable setting, the
/// state that pointers give it (highlighted while a pointer is over it, pressed while the
/// primary button or a touch is down on it and over it, disabled while it does not take
/// input) and the transition that shows the state on `targetGraphic`.
///
/// A control takes input when its own `interactable()` setting is on and every canvas group
/// above allows interaction (isInteractable). It still takes pointer hits (through its
/// graphics) when it does not; it only ignores them.
///
/// The tint is applied at once when the state changes through pointers or setInteractable, and
/// every frame otherwise (so group and transition changes show by the next frame).
/// Without a target graphic set, the first graphic on its own object is taken when the control
/// is created.
class Selectable : public Component,
                   public PointerEnterHandler,
                   public PointerExitHandler,
                   public PointerDownHandler,
                   public PointerUpHandler {
public:
    Transition transition = Transition::ColorTint;
    ColorBlock colors{};
    Ref<Graphic> targetGraphic;

    /// The control's own interactable setting.
    bool interactable() const { return interactable_; }
    void setInteractable(bool on);
    /// Its own setting and every canvas group above allow input.
    bool isInteractable() const;
    SelectionState currentSelectionState() const;

    void onCreate() override;
    void onEnable() override;
    void onDisable() override;
    void onUpdate() override;

    void onPointerEnter(PointerEventData& event) override;
    void onPointerExit(PointerEventData& event) override;
    void onPointerDown(PointerEventData& event) override;
    void onPointerUp(PointerEventData& event) override;

protected:
    /// Shows the current state on the target graphic.
    void applyTransition();
    /// A click or press by this event may act: the primary button (or a touch), while the
    /// control is enabled, active and interactable.
    bool takesInput(const PointerEventData& event) const;

private:
    bool interactable_ = true;
    bool pointerInside_ = false;
    bool pointerDown_ = false;
};

}  // namespace engine::ui
