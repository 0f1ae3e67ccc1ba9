#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/ui/Keyboard.h"

namespace engine {

/// Named input buttons ("QuickSave", "Cancel") and the keys that press them, read per frame.
///
/// A button went down this frame when one of its keys did (the engine's ui::Keyboard), or
/// when press() fed it for this frame. Like the keyboard, a press fed during frame n counts in
/// frame n + 1 (fed between frames n and n + 1: in frame n + 1), and in that frame only.
///
/// The running instance: the first one created in an engine run, until it is destroyed
/// (`hasInstance()`, `instance()` throws NullReferenceError when there is none). A second one
/// logs a warning and stays idle. Main thread only.
class InputDeviceManager : public Component {
    PHONESTORY_COMPONENT(InputDeviceManager)
public:
    /// Keys of each button, by button name.
    std::map<std::string, std::vector<ui::Key>, std::less<>> buttonKeys;

    static bool hasInstance();
    static InputDeviceManager& instance();
    static InputDeviceManager* findInstance();

    /// True when the button went down in this frame. An unknown button never does.
    bool getButtonDown(std::string_view button) const;
    /// Feeds a press of the button (a touch control, a test), for the next frame.
    void press(std::string_view button);

    void onCreate() override;
    void onDestroy() override;

private:
    /// The frame in which each fed button counts as pressed.
    std::map<std::string, std::int64_t, std::less<>> pressedIn_;
};

}  // namespace engine
