#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

/// The quit button's component: saves the game into slot 0 straight through the save system
/// (not through SaveHelper, so slot 0's summary and details keys keep the stamp of its last
/// helper save; the save system records 0 as the slot saved last), waits 1.5 s of game time
/// for the save to reach the store, then finishes the Android activity and removes its task.
///
/// Every press starts its own save and finish. Deactivating the object during the wait stops
/// the finish, not the save. An error of the Android call ends the routine and is logged by
/// the engine; the application keeps running.
class QuitProgram : public engine::Component {
    PHONESTORY_COMPONENT(QuitProgram)
public:
    /// The quit button's object, hidden in a web player (where it must be set).
    engine::Ref<engine::SceneObject> quitbutton;

    /// The running platform is the web player.
    bool IsWebGL() const;
    /// Bound to the quit button: starts saveAndQuit on this component.
    void startSaving();
    engine::Routine saveAndQuit();

    void onStart() override;
};
