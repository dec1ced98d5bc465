"""Signal building blocks for the game's sound effects and music.

A signal is a plain list of floats at SR samples per second, nominally in
[-1, 1]. Every function returns a new list, so recipes read as expressions.
Python standard library only; speed comes from short clips and caching notes,
not from cleverness.
"""

import array
import math
import random
import sys
import wave

SR = 44100
TAU = 2.0 * math.pi


def samples(dur):
    return max(0, int(round(dur * SR)))


def silence(dur):
    return [0.0] * samples(dur)


# --- Pitch ------------------------------------------------------------------

_NOTE_STEPS = {"C": 0, "D": 2, "E": 4, "F": 5, "G": 7, "A": 9, "B": 11}


def midi(name):
    """'A4' -> 69, 'F#3' -> 54, 'Bb2' -> 46."""
    step = _NOTE_STEPS[name[0].upper()]
    rest = name[1:]
    while rest and rest[0] in "#b":
        step += 1 if rest[0] == "#" else -1
        rest = rest[1:]
    return step + 12 * (int(rest) + 1)


def hz(note):
    """Frequency of a note name or a MIDI number."""
    m = midi(note) if isinstance(note, str) else note
    return 440.0 * 2.0 ** ((m - 69) / 12.0)


# --- Oscillators ------------------------------------------------------------

def _blep(t, dt):
    # Polynomial band-limited step: removes most aliasing from saw and square
    # edges at the cost of two branches per sample.
    if t < dt:
        t /= dt
        return t + t - t * t - 1.0
    if t > 1.0 - dt:
        t = (t - 1.0) / dt
        return t * t + t + t + 1.0
    return 0.0


def osc(shape, freq, dur, freq_end=None, curve="exp", vibrato=(0.0, 0.0),
        pw=0.5, phase=0.0):
    """One oscillator voice.

    shape: "sine", "square", "saw", "triangle".
    freq_end: sweep target reached at the end ("exp" or "lin" curve).
    vibrato: (rate Hz, depth semitones).
    pw: pulse width of the square.
    """
    n = samples(dur)
    out = [0.0] * n
    if n == 0:
        return out
    f = float(freq)
    if freq_end is None or freq_end == freq:
        mul, add = 1.0, 0.0
    elif curve == "exp":
        mul, add = (freq_end / freq) ** (1.0 / n), 0.0
    else:
        mul, add = 1.0, (freq_end - freq) / n
    vrate, vdepth = vibrato
    vstep = TAU * vrate / SR
    vscale = vdepth / 12.0 * math.log(2.0)
    t = phase % 1.0
    inv_sr = 1.0 / SR
    sin = math.sin
    exp = math.exp
    for i in range(n):
        fi = f * exp(vscale * sin(vstep * i)) if vdepth else f
        dt = fi * inv_sr
        if shape == "sine":
            v = sin(TAU * t)
        elif shape == "saw":
            v = 2.0 * t - 1.0 - _blep(t, dt)
        elif shape == "square":
            v = 1.0 if t < pw else -1.0
            v += _blep(t, dt)
            t2 = t + 1.0 - pw
            v -= _blep(t2 - int(t2), dt)
        elif shape == "triangle":
            v = 4.0 * t - 1.0 if t < 0.5 else 3.0 - 4.0 * t
        else:
            raise ValueError("unknown shape " + shape)
        out[i] = v
        t += dt
        if t >= 1.0:
            t -= int(t)
        f = f * mul + add
    return out


def osc_curve(shape, freq_fn, dur, pw=0.5):
    """Oscillator whose frequency follows freq_fn(t seconds), evaluated every
    32 samples (engines, doppler fly-bys, wobbling groans)."""
    n = samples(dur)
    out = [0.0] * n
    t = 0.0
    dt = 0.0
    sin = math.sin
    for i in range(n):
        if (i & 31) == 0:
            dt = freq_fn(i / SR) / SR
        if shape == "sine":
            v = sin(TAU * t)
        elif shape == "saw":
            v = 2.0 * t - 1.0 - _blep(t, dt)
        elif shape == "square":
            v = (1.0 if t < pw else -1.0) + _blep(t, dt)
            t2 = t + 1.0 - pw
            v -= _blep(t2 - int(t2), dt)
        else:
            v = 4.0 * t - 1.0 if t < 0.5 else 3.0 - 4.0 * t
        out[i] = v
        t += dt
        if t >= 1.0:
            t -= int(t)
    return out


def noise(dur, rng, color="white"):
    """White, pink (Kellet's economical filter) or brown (leaky integrator)."""
    n = samples(dur)
    r = rng.random
    if color == "white":
        return [r() * 2.0 - 1.0 for _ in range(n)]
    out = [0.0] * n
    if color == "pink":
        b0 = b1 = b2 = 0.0
        for i in range(n):
            w = r() * 2.0 - 1.0
            b0 = 0.99765 * b0 + w * 0.0990460
            b1 = 0.96300 * b1 + w * 0.2965164
            b2 = 0.57000 * b2 + w * 1.0526913
            out[i] = (b0 + b1 + b2 + w * 0.1848) * 0.25
        return out
    if color == "brown":
        y = 0.0
        for i in range(n):
            y = 0.98 * y + (r() * 2.0 - 1.0) * 0.2
            out[i] = y * 2.5
        return out
    raise ValueError("unknown noise color " + color)


def pluck(freq, dur, rng, damp=0.5, brightness=1.0, ring=None):
    """Karplus-Strong plucked string: a noise burst circulating in a delay
    line one period long, averaged each pass so it darkens and dies away.
    damp in (0, 1]: higher loses highs faster. brightness < 1 pre-filters
    the burst for a softer pick. ring: seconds to fall by 60 dB (default:
    only the averaging loss, which rings long on low notes)."""
    n = samples(dur)
    period = max(2, int(round(SR / freq)))
    line = [rng.random() * 2.0 - 1.0 for _ in range(period)]
    if brightness < 1.0:
        line = lowpass(line, 200 + 12000 * brightness)
        m = sum(line) / period
        line = [v - m for v in line]
    out = [0.0] * n
    loss = 10.0 ** (-3.0 / (ring * freq)) if ring else 1.0
    a = (1.0 - 0.5 * damp) * loss
    b = 0.5 * damp * loss
    idx = 0
    prev = line[-1]
    for i in range(n):
        v = line[idx]
        out[i] = v
        line[idx] = a * v + b * prev
        prev = v
        idx += 1
        if idx == period:
            idx = 0
    return out


def partials(freq, dur, harmonics, rng=None):
    """Additive tone: harmonics is [(ratio, amp, decay_seconds), ...]; each partial
    decays exponentially on its own, which gives bells and metal their ring."""
    n = samples(dur)
    out = [0.0] * n
    sin = math.sin
    for ratio, amp, decay in harmonics:
        w = TAU * freq * ratio / SR
        if w >= math.pi:
            continue
        k = math.exp(-1.0 / (decay * SR))
        a = amp
        ph = rng.random() * TAU if rng else 0.0
        for i in range(n):
            out[i] += a * sin(w * i + ph)
            a *= k
    return out


# --- Envelopes --------------------------------------------------------------

def adsr(sig, a, d, s, r, gate=None):
    """Attack/decay/sustain/release; the gate (note-on time) defaults to the
    signal length minus the release, so the release ends on the last sample."""
    n = len(sig)
    na, nd, nr = samples(a), samples(d), samples(r)
    ng = n - nr if gate is None else min(n, samples(gate))
    out = [0.0] * n
    level = held = 0.0
    for i in range(n):
        if i < ng:
            if i < na:
                level = (i + 1) / na
            elif i < na + nd:
                level = 1.0 - (1.0 - s) * (i - na + 1) / nd
            else:
                level = s
            held = level
        else:
            j = i - ng
            level = held * (1.0 - j / nr) if nr and j < nr else 0.0
        out[i] = sig[i] * level
    return out


def decay(sig, seconds, attack=0.0):
    """Percussive envelope: optional linear attack, then exponential decay
    with the given time constant."""
    n = len(sig)
    na = samples(attack)
    k = math.exp(-1.0 / max(1.0, seconds * SR))
    out = [0.0] * n
    a = 1.0
    for i in range(n):
        if i < na:
            out[i] = sig[i] * (i + 1) / na
        else:
            out[i] = sig[i] * a
            a *= k
    return out


def shape_env(sig, points):
    """Multiply by a breakpoint envelope [(time, level), ...], linear between
    points, holding the last level."""
    n = len(sig)
    out = [0.0] * n
    pts = [(samples(t), v) for t, v in points]
    j = 0
    for i in range(n):
        while j + 1 < len(pts) and pts[j + 1][0] <= i:
            j += 1
        if j + 1 < len(pts):
            (i0, v0), (i1, v1) = pts[j], pts[j + 1]
            level = v0 + (v1 - v0) * (i - i0) / max(1, i1 - i0) if i >= i0 else v0
        else:
            level = pts[-1][1]
        out[i] = sig[i] * level
    return out


# --- Filters ----------------------------------------------------------------

def _per_sample(value, n):
    if callable(value):
        return [value(i / SR) for i in range(n)]
    if isinstance(value, (list, tuple)):
        return value
    return None


def lowpass(sig, cutoff):
    """One-pole low pass. cutoff: Hz, a list of Hz per sample, or a function
    of time in seconds (for filter sweeps)."""
    n = len(sig)
    out = [0.0] * n
    cut = _per_sample(cutoff, n)
    y = 0.0
    if cut is None:
        g = 1.0 - math.exp(-TAU * min(cutoff, SR * 0.49) / SR)
        for i in range(n):
            y += g * (sig[i] - y)
            out[i] = y
    else:
        exp = math.exp
        c = -TAU / SR
        for i in range(n):
            y += (1.0 - exp(c * cut[i])) * (sig[i] - y)
            out[i] = y
    return out


def highpass(sig, cutoff):
    """One-pole high pass: the input minus its low-passed self."""
    low = lowpass(sig, cutoff)
    return [a - b for a, b in zip(sig, low)]


def bandpass(sig, center, q=1.0, gain_norm=True):
    """Two-pole resonant band pass (RBJ biquad, constant peak gain). Used for
    snare bodies and vowel formants, where a one-pole slope is too gentle."""
    n = len(sig)
    cen = _per_sample(center, n)
    out = [0.0] * n
    x1 = x2 = y1 = y2 = 0.0
    cos, sin = math.cos, math.sin

    def coefs(f):
        w = TAU * min(f, SR * 0.45) / SR
        alpha = sin(w) / (2.0 * q)
        a0 = 1.0 + alpha
        b0 = alpha / a0 if gain_norm else q * alpha / a0
        return b0, -2.0 * cos(w) / a0, (1.0 - alpha) / a0

    if cen is None:
        b0, a1, a2 = coefs(center)
    for i in range(n):
        if cen is not None and (i & 15) == 0:
            b0, a1, a2 = coefs(cen[i])
        x = sig[i]
        y = b0 * x - b0 * x2 - a1 * y1 - a2 * y2
        x2, x1 = x1, x
        y2, y1 = y1, y
        out[i] = y
    return out


def dc_block(sig, cutoff=15.0):
    return highpass(sig, cutoff)


# --- Time effects -----------------------------------------------------------

def delay(sig, time, feedback=0.35, mix=0.3, tail=None, damp=None):
    """Feedback echo. tail: seconds appended for the repeats to ring out
    (default: until they fall below -60 dB). damp: low pass in the loop (Hz)
    so repeats darken like a real room."""
    d = max(1, samples(time))
    if tail is None:
        repeats = math.log(0.001) / math.log(max(feedback, 1e-3))
        tail = time * repeats
    n = len(sig) + samples(tail)
    buf = [0.0] * n
    out = [0.0] * n
    g = 1.0 - math.exp(-TAU * damp / SR) if damp else 1.0
    lp = 0.0
    for i in range(n):
        x = sig[i] if i < len(sig) else 0.0
        fb = buf[i - d] if i >= d else 0.0
        lp += g * (fb - lp)
        buf[i] = x + lp * feedback
        out[i] = x + mix * (buf[i - d] if i >= d else 0.0)
    return out


def reverb(sig, size=1.0, decay_s=1.6, seed=0):
    """Small Schroeder reverb (four damped combs into two all-passes), wet
    signal only. seed shifts the comb lengths so left and right differ."""
    combs = [1116, 1188, 1277, 1356]
    allps = [556, 441]
    spread = seed * 23
    n = len(sig)
    wet = [0.0] * n
    for length in combs:
        L = int((length + spread) * size)
        fb = 10 ** (-3.0 * L / SR / decay_s)
        buf = [0.0] * L
        idx = 0
        lp = 0.0
        for i in range(n):
            y = buf[idx]
            lp = y * 0.6 + lp * 0.4
            buf[idx] = sig[i] + lp * fb
            wet[i] += y
            idx += 1
            if idx == L:
                idx = 0
    for length in allps:
        L = int((length + spread) * size)
        buf = [0.0] * L
        idx = 0
        for i in range(n):
            b = buf[idx]
            x = wet[i]
            buf[idx] = x + b * 0.5
            wet[i] = b - x * 0.5
            idx += 1
            if idx == L:
                idx = 0
    return [w * 0.25 for w in wet]


def circular(process, sig, warm):
    """Run a stateful effect over a loop as if it had always been looping:
    the last `warm` seconds are fed first, so the filter/echo state at the
    start equals the state at the end and the seam stays clean. The process
    must return at least len(input) samples."""
    w = min(len(sig), samples(warm))
    out = process(sig[len(sig) - w:] + sig)
    return out[w:w + len(sig)]


# --- Mixing and levels ------------------------------------------------------

def mix(*sigs):
    """Sum signals of any lengths (the result is as long as the longest)."""
    n = max(len(s) for s in sigs)
    out = [0.0] * n
    for s in sigs:
        for i, v in enumerate(s):
            out[i] += v
    return out


def gain(sig, g):
    return [v * g for v in sig]


def db(value):
    return 10.0 ** (value / 20.0)


def place(dst, src, at, g=1.0, wrap=False):
    """Add src into dst starting at sample `at`; with wrap the overflow goes
    round to the start (loops), otherwise dst grows."""
    n = len(dst)
    if wrap:
        for j, v in enumerate(src):
            dst[(at + j) % n] += v * g
        return dst
    end = at + len(src)
    if end > n:
        dst.extend([0.0] * (end - n))
    for j, v in enumerate(src):
        dst[at + j] += v * g
    return dst


def seq(*parts):
    """Place (start_seconds, signal, gain) parts on one timeline."""
    out = []
    for start, sig, g in parts:
        place(out, sig, samples(start), g)
    return out


def softclip(sig, drive=1.0):
    """tanh saturation normalised so small signals keep their level."""
    t = math.tanh
    return [t(v * drive) / drive for v in sig]


def peak(sig):
    return max((abs(v) for v in sig), default=0.0)


def normalize(sig, peak_db=-1.0):
    p = peak(sig)
    return gain(sig, db(peak_db) / p) if p > 0 else list(sig)


def fade(sig, fade_in=0.001, fade_out=0.02):
    """Raised-cosine fades at both ends so a clip starts and ends at zero."""
    out = list(sig)
    n = len(out)
    ni, no = min(n, samples(fade_in)), min(n, samples(fade_out))
    for i in range(ni):
        out[i] *= 0.5 - 0.5 * math.cos(math.pi * i / ni)
    for i in range(no):
        out[n - 1 - i] *= 0.5 - 0.5 * math.cos(math.pi * i / no)
    return out


def trim_tail(sig, threshold_db=-60.0, keep=0.02):
    """Cut trailing near-silence (after echoes die) but keep a short pad."""
    thr = db(threshold_db) * max(peak(sig), 1e-9)
    end = len(sig)
    while end > 0 and abs(sig[end - 1]) < thr:
        end -= 1
    return sig[:min(len(sig), end + samples(keep))]


def finish(sig, peak_db=-1.0, fade_out=0.03, max_dur=None):
    """Mastering of a one-shot effect: no DC, clean ends, peak at -1 dBFS."""
    s = dc_block(sig)
    mean = sum(s) / max(1, len(s))
    s = trim_tail([v - mean for v in s])
    if max_dur is not None and len(s) > samples(max_dur):
        # A long echo cut short gets a longer fade so the cut is not heard.
        s = s[:samples(max_dur)]
        fade_out = max(fade_out, 0.25)
    s = fade(s, 0.0015, fade_out)
    # Remove what mean is left, shaped by the fade window so the ends stay at 0.
    w = fade([1.0] * len(s), 0.0015, fade_out)
    c = sum(s) / max(1e-9, sum(w))
    s = [v - c * k for v, k in zip(s, w)]
    return normalize(s, peak_db)


def finish_loop(sig, peak_db=-1.0):
    """Mastering of a looping effect: the length is the period and stays exact. DC is
    removed as if the loop had always been playing; nothing is trimmed or faded, so
    the recipe itself must fall silent at the seam."""
    s = circular(dc_block, sig, len(sig) / SR)
    return normalize(s, peak_db)


# --- Files ------------------------------------------------------------------

def write_wav(path, channels):
    """16-bit PCM; channels is a list of equally long signals (1 = mono)."""
    n = min(len(c) for c in channels)
    pcm = array.array("h", bytes(2 * n * len(channels)))
    k = 0
    for i in range(n):
        for c in channels:
            v = c[i]
            v = -1.0 if v < -1.0 else (1.0 if v > 1.0 else v)
            pcm[k] = int(round(v * 32767.0))
            k += 1
    if sys.byteorder == "big":
        pcm.byteswap()
    with wave.open(path, "wb") as w:
        w.setnchannels(len(channels))
        w.setsampwidth(2)
        w.setframerate(SR)
        w.writeframes(pcm.tobytes())


def rng(seed):
    return random.Random(seed)
