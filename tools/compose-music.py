#!/usr/bin/env python3
"""Writes the game's music as standard MIDI files (one per track) into a folder.

Run by hand through tools/render-music.sh, which turns the files into the Ogg Vorbis tracks under
content/music/. Every track is a chord loop with a pad, a broken-chord accompaniment, a bass line
and a sparse tune drawn from a fixed seed, so the same script always writes the same music. The
last bar leads back to the first, and render-music.sh folds the reverb tail onto the start, so a
track loops without a seam.

Usage: tools/compose-music.py OUTPUT_FOLDER
"""

import random
import struct
import sys
from dataclasses import dataclass, field
from pathlib import Path

TICKS_PER_BEAT = 480
BEATS_PER_BAR = 4

NOTE_NAMES = {"C": 0, "D": 2, "E": 4, "F": 5, "G": 7, "A": 9, "B": 11}


def chord_notes(name):
    """Pitch classes (root first) of a chord written like "Dm", "Bb", "A7", "Esus"."""
    root = NOTE_NAMES[name[0]]
    rest = name[1:]
    if rest.startswith("b"):
        root -= 1
        rest = rest[1:]
    elif rest.startswith("#"):
        root += 1
        rest = rest[1:]
    intervals = {"": [0, 4, 7], "m": [0, 3, 7], "7": [0, 4, 7, 10], "m7": [0, 3, 7, 10],
                 "maj7": [0, 4, 7, 11], "sus": [0, 5, 7], "add9": [0, 4, 7, 14]}[rest]
    return [(root + i) % 12 for i in intervals]


@dataclass
class Part:
    program: int
    channel: int
    volume: int
    reverb: int = 70
    notes: list = field(default_factory=list)  # (start tick, length ticks, pitch, velocity)

    def add(self, start, length, pitch, velocity):
        self.notes.append((int(start), max(1, int(length)), int(pitch), int(velocity)))


@dataclass
class Track:
    name: str
    tempo: int  # beats per minute
    scale: list  # pitch classes the tune may use
    progression: list  # one chord per bar
    pad: int
    keys: int
    bass: int
    lead: int
    pattern: list  # broken-chord order: indexes into the chord, one per eighth note (None rests)
    seed: int


TRACKS = [
    Track("harbour-lights", 72, [2, 4, 5, 7, 9, 10, 0],
          ["Dm", "Bb", "F", "C", "Dm", "Gm", "Bb", "A", "Dm", "Bb", "F", "C", "Gm", "Bb", "Esus", "A"] * 2,
          pad=89, keys=4, bass=33, lead=11, pattern=[0, 2, 1, 3, 2, 1, None, 2], seed=17),
    Track("thornlea-fields", 84, [7, 9, 11, 0, 2, 4, 6],
          ["Em", "C", "G", "D", "Em", "Am", "C", "B7", "C", "G", "Am", "Em", "C", "D", "Esus", "B7"] * 2,
          pad=48, keys=24, bass=32, lead=73, pattern=[0, 1, 2, 3, 2, 1, 2, 1], seed=5),
    Track("quiet-room", 63, [9, 11, 0, 2, 4, 5, 7],
          ["Am", "F", "C", "G", "Am", "Dm", "E", "E7", "F", "C", "Dm", "Am", "F", "G", "Esus", "E"],
          pad=49, keys=0, bass=42, lead=71, pattern=[0, None, 2, 1, 3, None, 1, 2], seed=11),
]


def voice(pitch_classes, low):
    """Places pitch classes upwards from `low` in close position."""
    out = []
    floor = low
    for pc in pitch_classes:
        p = floor + ((pc - floor) % 12)
        out.append(p)
        floor = p + 1
    return out


def compose(track):
    rng = random.Random(track.seed)
    bar = TICKS_PER_BEAT * BEATS_PER_BAR
    eighth = TICKS_PER_BEAT // 2
    pad = Part(track.pad, 0, 62, 90)
    keys = Part(track.keys, 1, 78, 70)
    bass = Part(track.bass, 2, 80, 40)
    lead = Part(track.lead, 3, 84, 80)

    # The tune repeats a two-bar rhythm so that it reads as phrases, not noise.
    motifs = [[(0, 3), (3, 1), (4, 4)], [(0, 2), (2, 2), (4, 2), (6, 2)], [(1, 3), (4, 3)], [(0, 6)]]
    phrase = [rng.choice(motifs) for _ in range(4)]
    bars = len(track.progression)
    last_pitch = 69
    for index, name in enumerate(track.progression):
        start = index * bar
        pcs = chord_notes(name)
        # Pad: the whole chord held over the bar, a little under the next one for a soft change.
        for p in voice(pcs[:3], 52):
            pad.add(start, bar - 20, p, 50)
        # Accompaniment in eighths through the chord's tones; the pattern repeats every bar.
        tones = voice(pcs + [pcs[0]], 57)
        for step, pick in enumerate(track.pattern):
            if pick is None:
                continue
            tone = tones[pick % len(tones)]
            keys.add(start + step * eighth, eighth * 2, tone, 52 + rng.randint(-6, 6))
        # Bass: root on one, fifth on three.
        root = voice(pcs[:1], 36)[0]
        bass.add(start, TICKS_PER_BEAT * 2 - 30, root, 70)
        bass.add(start + TICKS_PER_BEAT * 2, TICKS_PER_BEAT * 2 - 30, root + 7, 60)
        # Tune: silent in the first four bars and in every fourth bar, so the loop breathes.
        if index < 4 or index % 4 == 3 or index == bars - 1:
            continue
        rhythm = phrase[(index // 2) % len(phrase)]
        for offset, length in rhythm:
            on_beat = offset % 2 == 0
            choices = pcs if on_beat else track.scale
            candidates = [p for p in range(62, 82) if p % 12 in choices]
            # Stepwise motion: the nearest few tones to the last one, chosen by the seed.
            candidates.sort(key=lambda p: abs(p - last_pitch))
            last_pitch = rng.choice(candidates[:3])
            lead.add(start + offset * eighth, length * eighth - 20, last_pitch, 64 + rng.randint(-8, 8))
    return [pad, keys, bass, lead], bars * bar


def var_len(value):
    out = [value & 0x7F]
    value >>= 7
    while value:
        out.append(0x80 | (value & 0x7F))
        value >>= 7
    return bytes(reversed(out))


def track_chunk(events):
    """events: (tick, order, bytes); order keeps note-offs before note-ons at one tick."""
    data = bytearray()
    now = 0
    for tick, _, payload in sorted(events, key=lambda e: (e[0], e[1])):
        data += var_len(tick - now) + payload
        now = tick
    data += var_len(0) + b"\xff\x2f\x00"
    return b"MTrk" + struct.pack(">I", len(data)) + bytes(data)


def write_midi(path, track, parts, length):
    tempo = 60_000_000 // track.tempo
    conductor = [(0, 0, b"\xff\x51\x03" + tempo.to_bytes(3, "big")),
                 (0, 0, b"\xff\x58\x04\x04\x02\x18\x08"),
                 (0, 0, b"\xff\x03" + bytes([len(track.name)]) + track.name.encode()),
                 # The file runs two bars past the loop so that the synthesizer renders the
                 # reverb tail, which render-music.sh folds back onto the start.
                 (length, 2, b"\xff\x06\x04loop"),
                 (length + 2 * BEATS_PER_BAR * TICKS_PER_BEAT, 2, b"\xff\x06\x03end")]
    chunks = [track_chunk(conductor)]
    for part in parts:
        ch = part.channel
        events = [(0, 0, bytes([0xC0 | ch, part.program])),
                  (0, 0, bytes([0xB0 | ch, 7, part.volume])),
                  (0, 0, bytes([0xB0 | ch, 91, part.reverb]))]
        for start, dur, pitch, vel in part.notes:
            events.append((start, 1, bytes([0x90 | ch, pitch, vel])))
            events.append((min(start + dur, length), 0, bytes([0x80 | ch, pitch, 0])))
        chunks.append(track_chunk(events))
    header = b"MThd" + struct.pack(">IHHH", 6, 1, len(chunks), TICKS_PER_BEAT)
    path.write_bytes(header + b"".join(chunks))


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__.strip().splitlines()[-1])
    folder = Path(sys.argv[1])
    folder.mkdir(parents=True, exist_ok=True)
    for track in TRACKS:
        parts, length = compose(track)
        seconds = length / TICKS_PER_BEAT * 60 / track.tempo
        write_midi(folder / f"{track.name}.mid", track, parts, length)
        print(f"{track.name} {seconds:.2f}")


if __name__ == "__main__":
    main()
