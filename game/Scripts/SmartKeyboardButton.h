#pragma once

#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/Keyboard.h"

/// Lets a key press the button on its own object as a tap would (Escape by default), e.g.
/// the back key of a screen. The object must carry a button: one is added when the component
/// is created without one.
///
/// Each frame, when the object is active in the hierarchy, the button is there and its own
/// interactable setting is on, and the key went down in that frame, it plays `clickSound`
/// (when assigned) and then invokes the button's click event. Holding the key presses once.
class SmartKeyboardButton : public engine::Component {
    PHONESTORY_COMPONENT(SmartKeyboardButton)
public:
    /// "Keyboard Trigger".
    engine::ui::Key triggerKey = engine::ui::Key::Escape;
    /// "Optional Audio": started just before the press.
    engine::Ref<engine::AudioSource> clickSound;

    /// Invokes the button's click event at once, whatever the button's state, without the
    /// sound. For scene controls. Throws NullReferenceError when the button is gone.
    void OnButtonInvokeSelf();

    void onCreate() override;
    void onUpdate() override;

private:
    engine::Ref<engine::ui::Button> button;
};
