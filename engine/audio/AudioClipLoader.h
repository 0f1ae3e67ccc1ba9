#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "engine/audio/AudioClip.h"
#include "engine/core/Log.h"

namespace engine {

/// Reads a sound file and decodes it into a clip. The format is told by the file's content,
/// not its extension: RIFF/WAVE (any encoding that SDL's WAV loader reads: integer PCM, float,
/// ADPCM, A-law, mu-law) or Ogg Vorbis. Mono and stereo only.
///
/// A missing, unreadable, damaged or unsupported file logs one error (context: the path)
/// and returns null; it never throws. The clip is named after the file name without its
/// extension. Decoding happens here, on the calling thread; mixing never touches files. An Ogg
/// Vorbis track longer than 30 seconds whose first block decodes is kept encoded instead, as a
/// streamed clip (AudioClip::isStreamed) that the mixer decodes as it plays.
std::shared_ptr<const AudioClip> loadAudioClip(const std::filesystem::path& path, Log& log);

/// Decodes the bytes of a WAV or Ogg Vorbis file already in memory. Errors as for
/// loadAudioClip(), logged with `context` (typically the file's path).
std::shared_ptr<const AudioClip> decodeAudioClip(std::string name,
                                                 std::span<const std::uint8_t> bytes, Log& log,
                                                 std::string_view context);

}  // namespace engine
