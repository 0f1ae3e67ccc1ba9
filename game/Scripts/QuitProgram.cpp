#include "Scripts/QuitProgram.h"

#include "engine/android/AndroidConstants.h"
#include "engine/android/Bridge.h"
#include "engine/core/Engine.h"
#include "engine/dialogue/SaveSystem.h"

bool QuitProgram::IsWebGL() const {
    return engine().application().platform() == engine::RuntimePlatform::WebPlayer;
}

void QuitProgram::onStart() {
    if (IsWebGL()) {
        quitbutton->setActive(false);
    }
}

void QuitProgram::startSaving() {
    startRoutine(saveAndQuit());
}

engine::Routine QuitProgram::saveAndQuit() {
    engine::SaveSystem::instance().saveToSlot(0);
    co_await engine::WaitForSeconds{1.5};

    // Handles are released the last acquired first; when a call fails, their destructors
    // release them in that same order and the error goes on to the engine.
    auto& bridge = engine().service<engine::android::Bridge>();
    auto player = bridge.findClass(engine::android::PlayerClassName);
    auto activity =
        player.getStatic<engine::android::AndroidObject>(engine::android::CurrentActivityField);
    activity.call<void>("finishAndRemoveTask");
    activity.release();
    player.release();
}
