#!/usr/bin/env python3
"""Writes tone.ogg, the Ogg Vorbis fixture of the audio tests.

Half a second of stereo sound at 44100 Hz: a 440 Hz sine at amplitude 0.5 on the left
channel and silence on the right. Encoded through the system's libsndfile (a runtime
dependency of SDL's audio stack), so no encoder program is needed. The file is kept in the
repository; run this only to make it again.
"""
import ctypes
import ctypes.util
import math
import sys

SFM_WRITE = 0x20
SF_FORMAT_OGG = 0x200000
SF_FORMAT_VORBIS = 0x0060


class SfInfo(ctypes.Structure):
    _fields_ = [("frames", ctypes.c_int64), ("samplerate", ctypes.c_int),
                ("channels", ctypes.c_int), ("format", ctypes.c_int),
                ("sections", ctypes.c_int), ("seekable", ctypes.c_int)]


def main(path):
    lib = ctypes.CDLL(ctypes.util.find_library("sndfile") or "libsndfile.so.1")
    lib.sf_open.restype = ctypes.c_void_p
    lib.sf_open.argtypes = [ctypes.c_char_p, ctypes.c_int, ctypes.POINTER(SfInfo)]
    lib.sf_writef_float.argtypes = [ctypes.c_void_p, ctypes.POINTER(ctypes.c_float), ctypes.c_int64]
    lib.sf_close.argtypes = [ctypes.c_void_p]
    rate, frames = 44100, 22050
    info = SfInfo(0, rate, 2, SF_FORMAT_OGG | SF_FORMAT_VORBIS, 0, 0)
    handle = lib.sf_open(path.encode(), SFM_WRITE, ctypes.byref(info))
    if not handle:
        sys.exit("cannot open " + path)
    samples = (ctypes.c_float * (frames * 2))()
    for i in range(frames):
        samples[2 * i] = 0.5 * math.sin(2 * math.pi * 440 * i / rate)
        samples[2 * i + 1] = 0.0
    lib.sf_writef_float(handle, samples, frames)
    lib.sf_close(handle)


if __name__ == "__main__":
    main(sys.argv[1] if len(sys.argv) > 1 else "tone.ogg")
