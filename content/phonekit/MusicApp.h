#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine::ui {
class RichLabel;
}

namespace content {

/// The small music app: what plays now, and skip, shuffle and pause on the game's music
/// player. The player is the shared MusicManager, which lives across scene loads, so the
/// app's buttons reach it through this component rather than through a reference of the
/// scene. Without a player the buttons do nothing and the app says so.
class MusicApp : public engine::Component {
    PHONESTORY_COMPONENT(MusicApp)
public:
    engine::Ref<engine::ui::RichLabel> nowPlaying;
    engine::Ref<engine::ui::RichLabel> shuffleState;
    engine::Ref<engine::ui::RichLabel> pauseState;

    /// The next track (shuffled while shuffle is on).
    void skip();
    /// Shuffle on and off.
    void toggleShuffle();
    /// Pauses the music source, or takes up again where it paused.
    void togglePause();
    bool paused() const { return paused_; }

    void onUpdate() override;

private:
    bool paused_ = false;
};

}  // namespace content
