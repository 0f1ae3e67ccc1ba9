#!/usr/bin/env bash
# Renders the game's music: tools/compose-music.py writes the MIDI files, FluidSynth plays them
# through the FluidR3 General MIDI sound font into WAV, the reverb tail past the loop point is
# mixed back onto the start (so the track loops without a seam), and oggenc writes
# content/music/<name>.ogg, all at one peak level. Run by hand (not by the build) after
# `scripts/setup --assets`.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
soundfont=/usr/share/sounds/sf2/FluidR3_GM.sf2
rate=44100
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
mkdir -p "$root/content/music"

python3 "$root/tools/compose-music.py" "$work" | while read -r name seconds; do
  fluidsynth -n -i -q -g 0.5 -r "$rate" -F "$work/$name.wav" "$soundfont" "$work/$name.mid" >/dev/null
  python3 - "$work/$name.wav" "$work/$name.loop.wav" "$seconds" <<'PY'
import array, sys, wave
source, target, seconds = sys.argv[1], sys.argv[2], float(sys.argv[3])
with wave.open(source) as w:
    channels, width, rate = w.getnchannels(), w.getsampwidth(), w.getframerate()
    assert width == 2, "16-bit samples expected"
    samples = array.array("h", w.readframes(w.getnframes()))
loop = round(seconds * rate) * channels
body, tail = samples[:loop], samples[loop:]
body.extend([0] * (loop - len(body)))
mixed = [value + (tail[i] if i < len(tail) else 0) for i, value in enumerate(body)]
# The synthesizer plays quietly; every track is brought to the same peak, 3 dB under full scale.
gain = 0.7 * 32767 / max(1, max(abs(v) for v in mixed))
body = array.array("h", (max(-32768, min(32767, round(v * gain))) for v in mixed))
with wave.open(target, "wb") as w:
    w.setnchannels(channels)
    w.setsampwidth(width)
    w.setframerate(rate)
    w.writeframes(body.tobytes())
PY
  oggenc -Q -q 3 -t "$name" -a "phonestory" -o "$root/content/music/$name.ogg" "$work/$name.loop.wav"
  echo "content/music/$name.ogg ${seconds}s"
done
