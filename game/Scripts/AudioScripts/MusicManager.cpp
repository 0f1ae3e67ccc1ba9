#include "Scripts/AudioScripts/MusicManager.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/ProcessWide.h"
#include "engine/core/SceneObject.h"

namespace {

engine::ProcessWide<engine::Ref<MusicManager>> sharedInstance;

/// Progress of one smoothstep fade. Each pass adds the frame's game-time step over the
/// duration; the fade is over once the progress reaches 1.
class FadeCurve {
public:
    explicit FadeCurve(double duration) : duration_(duration) {}

    /// Advances by `deltaTime` and gives the volume between `from` and `to` at the new
    /// progress. A duration of 0 or less jumps to the end at once: divided by it, the
    /// progress would never grow (negative) or could become not a number (0 over 0).
    float pass(double deltaTime, float from, float to) {
        progress_ = duration_ > 0.0 ? progress_ + deltaTime / duration_ : 1.0;
        const double s = std::clamp(progress_, 0.0, 1.0);
        const double w = 3.0 * s * s - 2.0 * s * s * s;
        return static_cast<float>((1.0 - w) * from + w * to);
    }
    bool over() const { return progress_ >= 1.0; }

private:
    double duration_;
    double progress_ = 0.0;
};

}  // namespace

engine::Ref<MusicManager>& MusicManager::Instance() {
    return *sharedInstance;
}

void MusicManager::onCreate() {
    auto& instance = Instance();
    if (instance) {
        object().destroy();
    } else {
        instance = engine::Ref<MusicManager>(this);
        object().keepAcrossLoads();
    }
    followsFocus_ = true;
}

void MusicManager::onStart() {
    const int count = static_cast<int>(playlist.size());
    currentTrackIndex = engine().random().range(0, count);
    scheduler.emplace(engine().random(), count);
    if (!hasStarted) {
        hasStarted = true;
        PlayCurrentTrack();
    }
}

void MusicManager::onDestroy() {
    followsFocus_ = false;
    cancelInvoke("checkMusic");
}

void MusicManager::PlayCurrentTrack() {
    if (shuffleEnabled && scheduler) {
        scheduler->SetLastPlayed(currentTrackIndex);
    }
    if (currentTrackIndex >= 0 && currentTrackIndex < static_cast<int>(playlist.size())) {
        PlayMusic(playlist[static_cast<std::size_t>(currentTrackIndex)]);
    }
}

void MusicManager::PlayMusic(const std::string& trackName, float /*fadeDuration*/) {
    if (trackName == currentTrack) {
        return;
    }
    currentTrack = trackName;
    auto clip = musicLibrary->GetClipFromName(trackName);
    if (currentTrackRoutine) {
        stopRoutine(fadeDownRoutine_);
        stopRoutine(currentTrackRoutine);
    }
    currentTrackRoutine = startRoutine(PlayAndWait(std::move(clip)));
}

void MusicManager::SkipToNextTrack() {
    const int count = static_cast<int>(playlist.size());
    if (shuffleEnabled && count >= 2) {
        currentTrackIndex = scheduler->next(count);
    } else if (count > 0) {
        currentTrackIndex = (currentTrackIndex + 1) % count;
    }
    // An empty playlist keeps its index: there is nothing to divide by and nothing to play.
    PlayCurrentTrack();
}

void MusicManager::StopMusic(float fadeDuration) {
    startRoutine(FadeOutAndStopMusic(fadeDuration));
}

void MusicManager::FadeToVolume(float targetVolume, float duration) {
    currentTargetVolume = targetVolume;
    startRoutine(FadeVolumeRoutine(targetVolume, duration));
}

void MusicManager::checkMusic() {
    if (!currentTrackRoutine && !musicSource->isPlaying() && musicSource->clip() &&
        !isMusicPaused && !isFadingVolumeExternally) {
        log().info("[Music] Stopped music detected → forcing next track.", describe());
        SkipToNextTrack();
    }
}

void MusicManager::OnFocusChanged(bool hasFocus) {
    if (!followsFocus_) {
        return;
    }
    if (!hasFocus) {
        isMusicPaused = true;
        musicSource->pause();
        return;
    }
    if (!isMusicPaused) {
        return;
    }
    const bool trackEnded = musicSource->clip() && !musicSource->isPlaying();
    musicSource->unPause();
    isMusicPaused = false;
    log().info("[Music] Unpaused due to focus regained.", describe());
    if (trackEnded && !currentTrackRoutine) {
        log().warning(
            "[Music] Focus regained but track already ended while paused → skipping to next.",
            describe());
        SkipToNextTrack();
    }
}

engine::Routine MusicManager::PlayAndWait(std::shared_ptr<const engine::AudioClip> clip) {
    fadeDownRoutine_ = startRoutine(FadeVolumeRoutine(0.4f, 0.5f));
    co_await fadeDownRoutine_;

    musicSource->setClip(clip);
    musicSource->setVolume(0.0f);
    musicSource->setLoop(false);
    musicSource->play();

    FadeCurve fadeIn(1.0);
    do {
        musicSource->setVolume(fadeIn.pass(engine().time().deltaTime, 0.0f, currentTargetVolume));
        co_await engine::NextFrame{};
    } while (!fadeIn.over());
    musicSource->setVolume(currentTargetVolume);

    if (!clip) {
        // Nothing to wait for: the music stays silent until the next play request.
        co_return;
    }
    co_await engine::WaitForSeconds{clip->length() + 0.5};

    const bool stillOurs = musicSource->clip() == clip;
    // Cleared before asking for the next track, so that request does not stop this routine.
    currentTrackRoutine = {};
    if (stillOurs && !isMusicPaused) {
        SkipToNextTrack();
    }
}

engine::Routine MusicManager::FadeVolumeRoutine(float targetVolume, float duration) {
    const float from = musicSource->volume();
    FadeCurve fade(duration);
    do {
        musicSource->setVolume(fade.pass(engine().time().deltaTime, from, targetVolume));
        co_await engine::NextFrame{};
    } while (!fade.over());
    musicSource->setVolume(targetVolume);
}

engine::Routine MusicManager::FadeOutAndStopMusic(float fadeDuration) {
    co_await FadeVolumeRoutine(0.0f, fadeDuration);
    musicSource->stop();
    musicSource->setClip(nullptr);
}
