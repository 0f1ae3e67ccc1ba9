/*
 * Connects the music screen's buttons and labels to the shared MusicManager. The buttons change
 * the manager, its audio source or the pause flag, and onUpdate() rewrites the labels from that
 * state, so the button methods do not touch the labels themselves.
 */
#include "content/phonekit/MusicApp.h"

#include "Scripts/AudioScripts/MusicManager.h"
#include "engine/audio/AudioSource.h"
#include "engine/ui/RichLabel.h"

namespace content {

namespace {

MusicManager* player() {
    return MusicManager::Instance().get();
}

}  // namespace

void MusicApp::skip() {
    if (MusicManager* music = player()) {
        // A skip ends the paused state, so the button's caption goes back to "Pause".
        paused_ = false;
        music->SkipToNextTrack();
    }
}

void MusicApp::toggleShuffle() {
    if (MusicManager* music = player()) {
        music->shuffleEnabled = !music->shuffleEnabled;
    }
}

void MusicApp::togglePause() {
    MusicManager* music = player();
    engine::AudioSource* source = music != nullptr ? music->musicSource.get() : nullptr;
    // Leave before the flag flips: with no source to pause, the caption must not switch to "Play".
    if (source == nullptr) {
        return;
    }
    paused_ = !paused_;
    if (paused_) {
        source->pause();
    } else {
        source->unPause();
    }
}

void MusicApp::onUpdate() {
    // Fetched anew on each update, so the labels follow a manager that appears later or goes away.
    MusicManager* music = player();
    if (nowPlaying) {
        nowPlaying->setText(music == nullptr              ? "No music"
                            : music->currentTrack.empty() ? "…"
                                                          : music->currentTrack);
    }
    if (shuffleState) {
        shuffleState->setText(music != nullptr && music->shuffleEnabled ? "Shuffle: On"
                                                                        : "Shuffle: Off");
    }
    if (pauseState) {
        pauseState->setText(paused_ ? "Play" : "Pause");
    }
}

}  // namespace content
