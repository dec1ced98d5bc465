"""Music loops as Ogg Vorbis, checked after decoding.

The codec is lossy: it can overshoot the rendered peak and it may change the
samples where the loop's end joins its start. Each loop is decoded again
(oggdec uses libvorbis, as SDL_mixer does here) and must be exactly the loop's
length, peak at most -1 dBFS (else it is encoded again a little lower) and
join without a click: the step across the seam, measured as the error of a
straight-line prediction from the two samples before it, must be no larger
than such errors just before and after the seam.
"""

import math
import os
import struct
import subprocess
import wave

from synth import SR, write_wav


def decode(path, work_dir):
    """Decoded samples per channel (floats), through oggdec."""
    wav = os.path.join(work_dir, os.path.basename(path) + ".decoded.wav")
    subprocess.run(["oggdec", "-Q", "-o", wav, path], check=True)
    with wave.open(wav) as w:
        ch, n = w.getnchannels(), w.getnframes()
        raw = w.readframes(n)
    os.remove(wav)
    pcm = struct.unpack("<%dh" % (n * ch), raw)
    return [[v / 32768.0 for v in pcm[c::ch]] for c in range(ch)]


def _prediction_error(c, i):
    n = len(c)
    return abs(c[i % n] - (2 * c[(i - 1) % n] - c[(i - 2) % n]))


def seam_steps(channels, around=300, skip=40):
    """Largest prediction error across the seam, and the largest one near it."""
    seam = max(_prediction_error(c, k) for c in channels for k in range(3))
    near = max(_prediction_error(c, k) for c in channels
               for k in list(range(-around, -3)) + list(range(skip, around)))
    return seam, near


def halves_likeness(channels, bands=(300.0, 2000.0), window=0.125):
    """How much the second half of a loop sounds like its first: the correlation of their
    loudness envelopes (every `window` seconds) in a low, a middle and a high band. A phrase
    played twice is near 1; the same beat under new tunes and textures is lower.
    """
    mono = [sum(vals) / len(vals) for vals in zip(*channels)]
    lows = []
    for cutoff in bands:
        a = 1 - math.exp(-2 * math.pi * cutoff / SR)
        y, out = 0.0, []
        for v in mono:
            y += a * (v - y)
            out.append(y)
        lows.append(out)
    parts = [lows[0]] + [[h - lo for h, lo in zip(lows[i + 1], lows[i])]
                         for i in range(len(lows) - 1)] + [[v - lo for v, lo in zip(mono, lows[-1])]]
    w = int(window * SR)
    half = len(mono) // (2 * w)

    def envelope(start):
        env = []
        for band in parts:
            e = [math.sqrt(sum(v * v for v in band[(start + i) * w:(start + i + 1) * w]) / w)
                 for i in range(half)]
            m = sum(e) / len(e)
            env += [v - m for v in e]
        return env

    a, b = envelope(0), envelope(half)
    return sum(x * y for x, y in zip(a, b)) / math.sqrt(sum(x * x for x in a) * sum(y * y for y in b))


def encode_loop(left, right, out, work_dir, quality, peak_db=-1.0):
    """Encodes a stereo loop; returns (decoded peak in dBFS, seam step, largest step near it)."""
    n = len(left)
    scale = 1.0
    wav = os.path.join(work_dir, os.path.splitext(os.path.basename(out))[0] + ".wav")
    for _ in range(3):
        write_wav(wav, [[v * scale for v in c] for c in (left, right)])
        # A fixed stream serial keeps re-renders byte-identical.
        subprocess.run(["oggenc", "-Q", "-q", quality, "--serial", "1", "-o", out, wav],
                       check=True)
        dec = decode(out, work_dir)
        if len(dec[0]) != n:
            raise RuntimeError("%s decodes to %d samples, not %d" % (out, len(dec[0]), n))
        top = max(max(abs(v) for v in c) for c in dec)
        limit = 10 ** (peak_db / 20.0)
        if top <= limit:
            seam, near = seam_steps(dec)
            if seam > near:
                raise RuntimeError("%s clicks at its seam (step %.4f, near it %.4f)"
                                   % (out, seam, near))
            return 20 * math.log10(top), seam, near
        # The codec overshot the rendered peak: lower the level by as much and encode again.
        scale *= limit / top * 0.995
    raise RuntimeError("%s keeps peaking above %.1f dBFS" % (out, peak_db))
