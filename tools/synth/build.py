#!/usr/bin/env python3
"""Renders every sound effect and music loop of the game into Resources/Audios.

    python3 tools/synth/build.py            # everything
    python3 tools/synth/build.py --only snd_click bg_menu
    python3 tools/synth/build.py --keep-wav /tmp/music_wav

Effects and effect loops are written as 16-bit 44.1 kHz mono WAV under
Audios/Sounds/. Music is
rendered to WAV in a temporary directory and encoded to Ogg Vorbis with
oggenc (Debian package vorbis-tools) into Audios/Musics/.
"""

import argparse
import math
import os
import shutil
import sys
import tempfile
import time

# Developer tool: keep __pycache__ out of the source tree.
sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import music  # noqa: E402
import musicfile  # noqa: E402
import sfx  # noqa: E402
from synth import SR, db, finish, finish_loop, peak, write_wav  # noqa: E402

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
AUDIO = os.path.join(ROOT, "Resources", "Audios")
OGG_QUALITY = "3"
# One-shots stay short; the result jingles and the plane fly-by may run longer.
MAX_EFFECT_S = 1.5
LONG_EFFECTS = {"snd_victory_2": 4.0, "snd_defeat": 4.0, "snd_skill03_airplane": 3.0}


def check_effect(name, sig):
    """Every effect must leave headroom and start and end at silence."""
    top = peak(sig)
    if top > db(-1.0) + 1e-9:
        sys.exit(f"{name} peaks at {20 * math.log10(top):.2f} dBFS, above -1 dBFS")
    if abs(sig[0]) > 1e-3 or abs(sig[-1]) > 1e-3:
        sys.exit(f"{name} starts or ends mid-waveform ({sig[0]:.4f}, {sig[-1]:.4f})")


def render_effect(name, recipe):
    sig = finish(recipe(), max_dur=LONG_EFFECTS.get(name, MAX_EFFECT_S))
    check_effect(name, sig)
    path = os.path.join(AUDIO, "Sounds", name + ".wav")
    os.makedirs(os.path.dirname(path), exist_ok=True)
    write_wav(path, [sig])
    return len(sig) / SR, ""


def render_loop(name, recipe):
    """A looping effect is checked like a one-shot, and also for its period and its seam:
    the step from the last sample to the first must be no larger than the steps near it
    (or below one 16-bit step)."""
    raw = recipe()
    sig = finish_loop(raw)
    if len(sig) != len(raw):
        sys.exit(f"{name} is {len(sig)} samples long, not its period of {len(raw)}")
    check_effect(name, sig)
    seam, near = musicfile.seam_steps([sig])
    # Across a silent gap both steps are below what 16 bits can hold.
    if seam > max(near, 1.0 / 32768):
        sys.exit(f"{name} clicks at its seam (step {seam:.4f}, near it {near:.4f})")
    path = os.path.join(AUDIO, "Sounds", name + ".wav")
    write_wav(path, [sig])
    return len(sig) / SR, f"loop, seam step {seam:.4f} (near it {near:.4f})"


def render_music(name, track, wav_dir):
    left, right = track()
    halves = musicfile.halves_likeness([left, right])
    out = os.path.join(AUDIO, "Musics", name + ".ogg")
    os.makedirs(os.path.dirname(out), exist_ok=True)
    top, seam, near = musicfile.encode_loop(left, right, out, wav_dir, OGG_QUALITY)
    return len(left) / SR, (f"peak {top:.2f} dBFS, seam step {seam:.4f} (near it {near:.4f}), "
                            f"halves alike {halves:.2f}")


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--only", nargs="*", help="clip names to render (default: all)")
    ap.add_argument("--keep-wav", help="directory that keeps the music WAVs")
    args = ap.parse_args()
    wanted = set(args.only or [])

    def selected(name):
        return not wanted or name in wanted or os.path.basename(name) in wanted

    for name, recipe in sfx.EFFECTS.items():
        if selected(name):
            t0 = time.time()
            dur, _ = render_effect(name, recipe)
            print(f"{name:40s} {dur:5.2f} s  ({time.time() - t0:.1f} s)")

    for name, recipe in sfx.LOOPS.items():
        if selected(name):
            t0 = time.time()
            dur, note = render_loop(name, recipe)
            print(f"{name:40s} {dur:5.2f} s  ({time.time() - t0:.1f} s)  {note}")

    tracks = [(n, t) for n, t in music.TRACKS.items() if selected(n)]
    if not tracks:
        return
    if shutil.which("oggenc") is None or shutil.which("oggdec") is None:
        sys.exit("oggenc or oggdec not found; install them with: apt-get install vorbis-tools")
    wav_dir = args.keep_wav or tempfile.mkdtemp(prefix="holdline_music_")
    os.makedirs(wav_dir, exist_ok=True)
    try:
        for name, track in tracks:
            t0 = time.time()
            dur, note = render_music(name, track, wav_dir)
            print(f"{name:40s} {dur:5.2f} s  ({time.time() - t0:.1f} s)  {note}")
    finally:
        if not args.keep_wav:
            shutil.rmtree(wav_dir, ignore_errors=True)


if __name__ == "__main__":
    main()
