#pragma once

#include <memory>
#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/core/Engine.h"

namespace content {

/// A quiet generated pad: a three-note chord on `rootHz`, 22 050 Hz mono, `seconds` long,
/// faded in and out so that cuts between tracks do not click.
std::shared_ptr<const engine::AudioClip> makeChordClip(std::string name, float rootHz,
                                                       double seconds);

/// The scene's background music: a "Music" object with an AudioSource routed to the mixer's
/// "Music" group, a MusicLibrary of two generated tracks ("Harbour Fog", "Pier Lights") and a
/// MusicManager playing them in turn.
void buildSceneMusic(engine::Engine& engine);

}  // namespace content
