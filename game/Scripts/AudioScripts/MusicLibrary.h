#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"

/// One named clip of the music library; filled in by the scene.
struct MusicTrack {
    std::string trackName;
    std::shared_ptr<const engine::AudioClip> clip;
};

/// The table by which the music player turns track names into clips. The clips are the
/// scene's; the library only hands out shared references to them.
class MusicLibrary : public engine::Component {
    PHONESTORY_COMPONENT(MusicLibrary)
public:
    /// Scene data, searched in order.
    std::vector<MusicTrack> tracks;

    /// The clip of the first entry whose name equals `trackName` exactly (case-sensitive),
    /// or null when no entry has that name.
    std::shared_ptr<const engine::AudioClip> GetClipFromName(std::string_view trackName) const;
};
