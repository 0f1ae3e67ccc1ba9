#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

class LoadGamePanel;
class SaveGamePanel;

/// The two entry points that the scene's controls call to refresh the slot panels. Both
/// panels must be set when their entry point is called.
class SetupSaveLoadPanel : public engine::Component {
    PHONESTORY_COMPONENT(SetupSaveLoadPanel)
public:
    engine::Ref<LoadGamePanel> loadGamePanel;
    engine::Ref<SaveGamePanel> saveGamePanel;

    /// Fills the load panel's buttons a moment later, as its Open does.
    void setupLoadPanel();
    /// SaveGamePanel::Open.
    void setupSavePanel();
};
