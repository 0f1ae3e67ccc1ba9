/*
 * Scans the tracks in order and stops at the first match, hiding later duplicates.
 */
#include "Scripts/AudioScripts/MusicLibrary.h"

std::shared_ptr<const engine::AudioClip> MusicLibrary::GetClipFromName(
    std::string_view trackName) const {
    for (const auto& track : tracks) {
        if (track.trackName == trackName) {
            return track.clip;
        }
    }
    return nullptr;
}
