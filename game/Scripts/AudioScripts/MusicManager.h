#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Scripts/AudioScripts/MusicLibrary.h"
#include "Scripts/AudioScripts/ShuffleScheduler.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

/// The game's background-music player. It plays the names of `playlist` one after another
/// on `musicSource`, each turned into a clip by `musicLibrary`. Every change of track fades
/// the source down toward 0.4 over 0.5 s, cuts to the new clip and fades it in from 0 to
/// `currentTargetVolume` over 1.0 s; a track plays once, and about 1.5 s after its clip has
/// ended (its length + 0.5 s after the fade-in) the next one is taken: in playlist order,
/// or with `shuffleEnabled` from a shuffle order that never repeats the track just played.
/// The first track is a random one. Losing the application's focus pauses the source;
/// focus changes reach the manager through the engine's focus hook, so only while it is
/// enabled on an active object, and only between its creation and its destruction.
///
/// The first manager created becomes `Instance()` and is kept across scene loads; a later
/// one destroys its own object at the end of the frame it was created in and never starts.
/// Volumes are the source's linear volume (0 to 1); the mixer routing is scene data. All
/// durations are seconds of game time, and fades step with the frame's game-time delta.
///
/// The library, the source and the playlist belong to the scene and are not tested for
/// being set: using a missing one is a null reference (logged by the engine).
class MusicManager : public engine::Component {
    PHONESTORY_COMPONENT(MusicManager)
public:
    /// The shared instance; never cleared, it tests as missing once its object is gone.
    static engine::Ref<MusicManager>& Instance();

    engine::Ref<MusicLibrary> musicLibrary;
    engine::Ref<engine::AudioSource> musicSource;
    /// Track names in playlist order; a name may occur more than once.
    std::vector<std::string> playlist;
    /// Index into `playlist` of the track being played; replaced by a random one at start.
    int currentTrackIndex = 0;
    bool hasStarted = false;
    /// The name last accepted by PlayMusic.
    std::string currentTrack;
    /// True from focus loss until focus regain.
    bool isMusicPaused = false;
    /// The running track routine, or empty.
    engine::RoutineHandle currentTrackRoutine;
    /// Consulted by checkMusic only.
    bool isFadingVolumeExternally = false;
    /// The volume every new track fades in to.
    float currentTargetVolume = 1.0f;
    bool shuffleEnabled = true;
    /// The shuffle order for the playlist's length; made at start.
    std::optional<ShuffleScheduler> scheduler;

    /// Plays the named track unless it is `currentTrack` (then nothing happens, whether it
    /// plays, has ended or was stopped). Stops the running track routine and starts a new
    /// one. The fades have fixed lengths; `fadeDuration` is not used.
    void PlayMusic(const std::string& trackName, float fadeDuration = 1.0f);
    /// Plays `playlist[currentTrackIndex]` when the index lies in the playlist; with shuffle
    /// on it also reports the index to the shuffle order as played.
    void PlayCurrentTrack();
    /// Moves to the next index (shuffled with at least 2 names, else in playlist order) and
    /// plays it.
    void SkipToNextTrack();
    /// Fades to 0 over `fadeDuration` seconds, then stops the source and clears its clip.
    /// The track routine runs on and ends without a next track; `currentTrack` keeps its name.
    void StopMusic(float fadeDuration);
    /// Makes `targetVolume` the fade-in volume of every later track and fades to it over
    /// `duration` seconds.
    void FadeToVolume(float targetVolume, float duration);
    /// Forces the next track when the music has stopped by itself (no track routine, a clip
    /// that is not playing, not paused). Nothing calls it on a schedule.
    void checkMusic();

    void onCreate() override;
    void onStart() override;
    void onFocus(bool focused) override { OnFocusChanged(focused); }
    void onDestroy() override;

private:
    engine::Routine PlayAndWait(std::shared_ptr<const engine::AudioClip> clip);
    engine::Routine FadeVolumeRoutine(float targetVolume, float duration);
    engine::Routine FadeOutAndStopMusic(float fadeDuration);
    void OnFocusChanged(bool hasFocus);

    /// Between creation and destruction focus changes are followed.
    bool followsFocus_ = false;
    /// The fade-down step of the running track routine, stopped with it.
    engine::RoutineHandle fadeDownRoutine_;
};
