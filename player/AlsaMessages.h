#pragma once

namespace player {

/// Keeps the messages that the ALSA sound library prints on its own (a missing sound card,
/// an unknown default device) off the console: SDL's ALSA driver reports the failure that
/// matters, and the audio system logs it. Does nothing where the library is not installed.
/// Call before SDL's audio starts; the effect lasts for the process.
void keepAlsaMessagesOffTheConsole();

}  // namespace player
