#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UIEvent.h"

namespace engine::ui {

/// One choice of a dropdown.
struct DropdownOption {
    std::string text{};
    std::shared_ptr<const Sprite> image{};
};

/// A choice among `options`; `value()` is the index of the selected option.
///
/// setValue clamps the index to the options (a set on a dropdown without options is ignored),
/// shows the option in the caption, and raises `onValueChanged` with the index only when it
/// differs, its listeners running inside the call; setValueWithoutNotify changes it silently.
/// After changing `options` directly, call refreshShownValue to show the caption again.
///
/// A click (primary button or tap, while interactable) opens the list: an item per option
/// and a blocker covering the root canvas behind it, both made as the last children of the
/// root canvas so they lie on top. Picking an item selects it (setValue) and closes the list;
/// a click on the blocker closes it. The list closes when the dropdown is disabled.
class Dropdown : public Selectable, public PointerClickHandler {
    PHONESTORY_COMPONENT(Dropdown)
public:
    std::vector<DropdownOption> options;
    /// Shows the selected option's text; may be missing.
    Ref<Label> captionText;
    /// Shows the selected option's image (enabled only when it has one); may be missing.
    Ref<Image> captionImage;
    UIEvent<int> onValueChanged;

    int value() const { return value_; }
    void setValue(int index) { set(index, true); }
    void setValueWithoutNotify(int index) { set(index, false); }
    /// Shows the selected option (its text and image) in the caption.
    void refreshShownValue();

    void addOptions(const std::vector<std::string>& texts);
    void clearOptions();

    void show();
    void hide();
    bool isExpanded() const;

    void onCreate() override;
    void onDisable() override;
    void onPointerClick(PointerEventData& event) override;

private:
    /// The open list belongs to this dropdown alone: a copy of the dropdown starts closed.
    struct Popup {
        Popup() = default;
        Popup(const Popup&) {}
        Popup& operator=(const Popup&) { return *this; }
        Ref<SceneObject> list;
        Ref<SceneObject> blocker;
    };

    void set(int index, bool notify);
    Popup popup_;
    int value_ = 0;
};

}  // namespace engine::ui
