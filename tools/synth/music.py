"""The four music loops. Each track is a few lines of score (melody written
as note:beats text, chords one per bar) played by small instruments onto a
stereo loop buffer. Notes that ring past the end wrap round to the start and
the echo and reverb buses run circularly, so every loop joins seamlessly.
"""

import functools
import math

from synth import (SR, adsr, bandpass, circular, decay, delay, gain, highpass,
                   hz, lowpass, midi, mix, noise, osc, pluck, reverb, rng,
                   shape_env, softclip)
import sfx


# --- Loop buffer ------------------------------------------------------------

class Loop:
    """Stereo loop of a whole number of beats with two effect sends."""

    def __init__(self, bpm, beats, echo_beats=0.75, echo_feedback=0.35, room=1.0, room_decay=1.8):
        self.spb = 60.0 / bpm * SR
        self.n = int(round(beats * self.spb))
        self.left = [0.0] * self.n
        self.right = [0.0] * self.n
        self.echo_send = [0.0] * self.n
        self.room_send = [0.0] * self.n
        self.echo_time = echo_beats * 60.0 / bpm
        self.echo_feedback = echo_feedback
        self.room = room
        self.room_decay = room_decay

    def add(self, sig, beat, g=1.0, pan=0.0, echo=0.0, room=0.0):
        """Place a note at `beat`; pan -1 (left) .. 1 (right), equal power."""
        at = int(round(beat * self.spb)) % self.n
        a = (pan + 1.0) * math.pi / 4.0
        gl, gr = g * math.cos(a), g * math.sin(a)
        n = self.n
        L, R, E, V = self.left, self.right, self.echo_send, self.room_send
        ge, gv = g * echo, g * room
        for j, v in enumerate(sig):
            k = (at + j) % n
            L[k] += v * gl
            R[k] += v * gr
            if ge:
                E[k] += v * ge
            if gv:
                V[k] += v * gv

    def render(self, peak_db=-1.5):
        if any(self.echo_send):
            wet = circular(lambda s: delay(s, self.echo_time, self.echo_feedback, 1.0, tail=0,
                                           damp=3000), self.echo_send, self.echo_time * 12)
            # The echo bus is wet only: subtract the dry input it passes through.
            wet = [w - d for w, d in zip(wet, self.echo_send)]
            off = int(self.echo_time * SR / 2)
            for i in range(self.n):
                self.left[i] += wet[i]
                self.right[i] += wet[(i - off) % self.n]
        if any(self.room_send):
            warm = self.room_decay * 1.5
            wl = circular(lambda s: reverb(s, self.room, self.room_decay, 0), self.room_send, warm)
            wr = circular(lambda s: reverb(s, self.room, self.room_decay, 1), self.room_send, warm)
            for i in range(self.n):
                self.left[i] += wl[i]
                self.right[i] += wr[i]
        # Gentle saturation tames stacked peaks; it is memoryless, so the
        # seam is untouched. DC is removed circularly for the same reason.
        out = []
        for ch in (self.left, self.right):
            ch = circular(lambda s: highpass(s, 12.0), ch, 1.0)
            out.append(softclip(ch, 0.9))
        p = max(max(abs(v) for v in ch) for ch in out)
        g = 10 ** (peak_db / 20.0) / p
        return [[v * g for v in ch] for ch in out]


def notes(text):
    """'C5:1 r:.5 E5:.5' -> [(start_beat, midi or None, beats), ...]."""
    out = []
    beat = 0.0
    for tok in text.split():
        name, dur = tok.split(":")
        d = float(dur)
        out.append((beat, None if name == "r" else midi(name), d))
        beat += d
    return out


CHORDS = {
    "C": ["C", "E", "G"], "F": ["F", "A", "C"], "G": ["G", "B", "D"],
    "Am": ["A", "C", "E"], "Em": ["E", "G", "B"], "Dm": ["D", "F", "A"],
    "D7": ["D", "F#", "A", "C"], "Bb": ["Bb", "D", "F"], "Gm": ["G", "Bb", "D"],
    "A": ["A", "C#", "E"], "B": ["B", "D#", "F#"], "D": ["D", "F#", "A"],
    "E": ["E", "G#", "B"],
}


def chord_midis(name, octave):
    """Chord tones stacked upward from the root in the given octave."""
    out = []
    last = -1
    for tone in CHORDS[name]:
        m = midi(tone + str(octave))
        while m <= last:
            m += 12
        out.append(m)
        last = m
    return out


def root(name, octave):
    return midi(CHORDS[name][0] + str(octave))


# --- Instruments (cached: the same note renders once) -----------------------

@functools.lru_cache(maxsize=None)
def horn(m, dur, bright=2200):
    """Brass lead: detuned saws, swelling low pass, late vibrato."""
    f = hz(m)
    a = osc("saw", f, dur + 0.15, vibrato=(5.2, 0.1))
    b = osc("saw", f * 1.005, dur + 0.15, vibrato=(4.8, 0.1))
    s = lowpass(mix(a, b), lambda t: 400 + bright * min(1.0, t / 0.08))
    return tuple(adsr(gain(s, 0.5), 0.025, 0.15, 0.7, 0.15))


@functools.lru_cache(maxsize=None)
def square_lead(m, dur):
    """Reedy pulse lead for the tense tracks."""
    f = hz(m)
    s = mix(osc("square", f, dur + 0.1, pw=0.32, vibrato=(5.5, 0.08)),
            gain(osc("saw", f * 0.5, dur + 0.1), 0.3))
    s = lowpass(lowpass(s, 3200), 4500)
    return tuple(adsr(gain(s, 0.5), 0.008, 0.12, 0.6, 0.1))


@functools.lru_cache(maxsize=None)
def fiddle(m, dur):
    """Bowed saw with slow attack and wide vibrato: the second battle lead."""
    f = hz(m)
    s = mix(osc("saw", f, dur + 0.25, vibrato=(6.0, 0.18)),
            gain(osc("saw", f * 1.003, dur + 0.25, vibrato=(5.6, 0.15)), 0.8))
    s = bandpass(s, 1400, 0.5)
    s = lowpass(s, 3800)
    return tuple(adsr(gain(s, 0.9), 0.09, 0.2, 0.85, 0.25))


@functools.lru_cache(maxsize=None)
def tuba(m, dur):
    """Round march bass: triangle plus a little saw, darkly filtered."""
    f = hz(m)
    s = mix(osc("triangle", f, dur), gain(osc("saw", f, dur), 0.3))
    s = lowpass(s, 700)
    return tuple(adsr(s, 0.015, 0.1, 0.7, 0.08))


@functools.lru_cache(maxsize=None)
def saw_bass(m, dur, cutoff=900):
    """Driving synth bass: saw with a plucked filter envelope and sine sub."""
    f = hz(m)
    s = osc("saw", f, dur)
    s = lowpass(lowpass(s, lambda t: 180 + cutoff * math.exp(-t / 0.06)), 2500)
    s = mix(s, gain(osc("sine", f, dur), 0.6))
    return tuple(adsr(s, 0.004, 0.05, 0.8, 0.03))


@functools.lru_cache(maxsize=None)
def warm_bass(m, dur):
    """Soft sustained bass of the ending."""
    f = hz(m)
    s = mix(osc("sine", f, dur), gain(osc("triangle", f * 2, dur), 0.15))
    return tuple(adsr(s, 0.06, 0.3, 0.8, 0.4))


@functools.lru_cache(maxsize=None)
def harp(m, dur, seed=0):
    s = pluck(hz(m), dur, rng(m * 7 + seed), damp=0.35, brightness=0.6, ring=1.6)
    return tuple(adsr(s, 0.002, 0.0, 1.0, 0.05))


@functools.lru_cache(maxsize=None)
def pulse_pluck(m, dur):
    """Tight staccato pluck for ostinatos."""
    s = pluck(hz(m), dur, rng(m), damp=0.8, brightness=0.7, ring=0.35)
    return tuple(adsr(s, 0.002, 0.0, 1.0, 0.02))


@functools.lru_cache(maxsize=None)
def pad(m, dur, cutoff=1500):
    """Three detuned saws with slow swell: held chords."""
    f = hz(m)
    s = mix(osc("saw", f * 0.997, dur, phase=0.1), osc("saw", f, dur, phase=0.5),
            osc("saw", f * 1.004, dur, phase=0.8))
    s = lowpass(lowpass(s, cutoff), cutoff * 2)
    return tuple(adsr(gain(s, 0.33), min(0.5, dur * 0.3), 0.4, 0.8, min(0.8, dur * 0.4)))


@functools.lru_cache(maxsize=None)
def glock(m, dur):
    return tuple(sfx.bell(hz(m), dur, 0.5))


def voiced(inst, m, dur, *args):
    return list(inst(m, round(dur, 4), *args))


# --- Drums (rendered once each) ---------------------------------------------

@functools.lru_cache(maxsize=None)
def kick(f0=150, f1=45, length=0.35, punch=0.09):
    r = rng(1000)
    s = mix(sfx.thump(f0, f1, length, punch), gain(sfx.burst(r, 0.01, 0.002, lp=3000), 0.3))
    return tuple(softclip(s, 1.5))


@functools.lru_cache(maxsize=None)
def snare(tone=190, seed=0):
    return tuple(sfx.snare_hit(rng(1100 + seed), 1.0, tone))


@functools.lru_cache(maxsize=None)
def hat(open_=False, seed=0):
    r = rng(1200 + seed)
    s = highpass(highpass(noise(0.4 if open_ else 0.08, r), 7000), 7000)
    return tuple(decay(s, 0.12 if open_ else 0.018))


@functools.lru_cache(maxsize=None)
def crash(seed=0):
    r = rng(1300 + seed)
    s = highpass(noise(2.0, r), 3500)
    return tuple(decay(s, 0.6, attack=0.002))


@functools.lru_cache(maxsize=None)
def tom(f, length=0.5):
    r = rng(1400 + int(f))
    s = mix(decay(osc("sine", f, length, freq_end=f * 0.75), 0.14),
            gain(lowpass(sfx.burst(r, 0.05, 0.01), 2000), 0.3))
    return tuple(s)


@functools.lru_cache(maxsize=None)
def taiko():
    r = rng(1500)
    s = mix(decay(osc("sine", 62, 0.9, freq_end=48), 0.25),
            gain(decay(osc("sine", 124, 0.9, freq_end=96), 0.1), 0.3),
            gain(lowpass(sfx.burst(r, 0.15, 0.03, color="pink"), 800), 0.7))
    return tuple(softclip(s, 1.4))


@functools.lru_cache(maxsize=None)
def shaker(seed=0):
    r = rng(1600 + seed)
    s = bandpass(noise(0.08, r), 6500, 1.5)
    return tuple(shape_env(s, [(0, 0.0), (0.01, 1.0), (0.06, 0.2), (0.08, 0.0)]))


@functools.lru_cache(maxsize=None)
def timp(m):
    return tuple(sfx.timpani(hz(m), 1.6))


@functools.lru_cache(maxsize=None)
def swell(dur):
    """Cymbal swelling up (a reversed crash) into the next downbeat."""
    r = rng(1700)
    s = highpass(noise(dur, r), 3000)
    return tuple(shape_env(s, [(0, 0.0), (dur * 0.97, 1.0), (dur, 0.0)]))


def steps(loop, pattern, bar_beat, sound, g, pan=0.0, step=0.25, room=0.0, accent=1.6):
    """Pattern text per step: 'X' accent, 'x' hit, '.' rest."""
    for i, c in enumerate(pattern):
        if c in "xX":
            loop.add(sound, bar_beat + i * step, g * (accent if c == "X" else 1.0) / accent,
                     pan, room=room)


def melody(loop, text, start, inst, g, pan=0.0, echo=0.0, room=0.0, legato=1.0, extra=()):
    for beat, m, d in notes(text):
        if m is not None:
            dur = d * loop.spb / SR * legato
            loop.add(voiced(inst, m, dur, *extra), start + beat, g, pan, echo, room)


def beats_to_s(loop, beats):
    return beats * loop.spb / SR


# --- Tracks -----------------------------------------------------------------

def bg_menu():
    """Upbeat military march in C, four strains that never repeat one another.

    A (bars 1-4) states the tune on brass; A' (5-8) answers it higher with a
    fiddle counter-line and cadences; B (9-12) turns to A minor and F, legato
    reed tune over a walking tuba, brushed snare; A'' (13-16) brings the tune
    back an octave up with glockenspiel over a four-to-the-bar drive (kick on
    every beat, back-beat snare, eighth hats, tuba in octaves), turning on
    D7-G back into the first bar.
    """
    L = Loop(120, 64, echo_beats=0.5, echo_feedback=0.2, room=0.9, room_decay=1.4)
    bars = ["C", "F", "C", "G",  "C", "Am", "D7", "G",
            "Am", "Em", "F", "E",  "C", "F", "D7", "G"]
    tune = [
        # A: the call
        "G4:.75 G4:.25 C5:1 E5:.75 D5:.25 C5:1",
        "A4:.75 A4:.25 C5:1 F5:1.5 E5:.5",
        "E5:.75 D5:.25 C5:1 G4:1 E4:1",
        "D4:.75 E4:.25 F4:.5 G4:.5 A4:.5 B4:.5 D5:1",
        # A': the answer, climbing and closing on the dominant
        "E5:.75 E5:.25 G5:1 C6:.75 B5:.25 G5:1",
        "A5:.75 G5:.25 E5:.5 C5:.5 A4:1 C5:1",
        "D5:.5 E5:.5 F#5:.5 A5:.5 C6:1 A5:1",
        "G5:1.5 D5:.5 B4:1 r:1",
        # B: minor trio, long notes
        "C5:1.5 B4:.5 A4:1 E5:1",
        "B4:2 G4:1 E4:1",
        "A4:1 C5:1 F5:1.5 E5:.5",
        "D5:1 B4:1 G#4:2",
        # A'': the call returns, an octave up, and turns back to the top
        "G5:.75 G5:.25 C6:1 E6:.75 D6:.25 C6:1",
        "A5:.75 A5:.25 C6:1 F6:1 A5:1",
        "F#5:.75 E5:.25 D5:1 A5:1 C6:1",
        "B5:1.5 A5:.5 G5:.5 F5:.5 D5:1",
    ]
    counter = {  # fiddle counter-line under the answer
        4: "C5:2 E5:2", 5: "C5:2 E5:2", 6: "A4:2 F#4:2", 7: "G4:2 B4:1 r:1",
    }
    spb = beats_to_s(L, 1)
    for b, (ch, line) in enumerate(zip(bars, tune)):
        t = b * 4
        trio = 8 <= b < 12
        if trio:
            melody(L, line, t, square_lead, 0.34, 0.1, echo=0.18, room=0.35, legato=0.95)
        else:
            lead_gain = 0.42 if b >= 12 else 0.55
            melody(L, line, t, horn, lead_gain, 0.0, echo=0.12, room=0.25, legato=0.85)
        if b in counter:
            melody(L, counter[b], t, fiddle, 0.16, -0.4, room=0.3, legato=0.95)
        if b >= 12:
            # Glockenspiel doubles the returning tune.
            for beat, m, d in notes(line):
                if m is not None:
                    L.add(voiced(glock, m, 0.8), t + beat, 0.13, 0.35, room=0.3)
        r = root(ch, 2)
        fifth = r + 7 if r + 7 <= midi("A2") else r - 5
        tutti = b >= 12
        if trio:
            # Walking tuba: root, third, fifth, a step up to the next bar.
            for k, m in enumerate((r, r + 3 if ch in ("Am", "Em") else r + 4, fifth, r + 2)):
                L.add(voiced(tuba, m, spb * 0.9), t + k, 0.45, -0.1)
        elif tutti:
            # Tuba in octaves on every beat under the returning call.
            for k, m in enumerate((r, r + 12, fifth, fifth + 12)):
                L.add(voiced(tuba, m, spb * 0.45), t + k, 0.5 if k % 2 == 0 else 0.32, -0.1)
        else:
            L.add(voiced(tuba, r, spb * 0.8), t, 0.55, -0.1)
            L.add(voiced(tuba, fifth, spb * 0.8), t + 2, 0.5, -0.1)
        if trio:
            offbeats, length, g = (1, 2, 3), 0.6, 0.08
        elif tutti:
            offbeats, length, g = (0.5, 1.5, 2.5, 3.5), 0.22, 0.09
        else:
            offbeats, length, g = (1, 3), 0.35, 0.11
        for off in offbeats:
            for m in chord_midis(ch, 4):
                L.add(voiced(horn, m - 12, spb * length, 1400), t + off, g, -0.35, room=0.2)
        # Bass drum and snare: a brushed trio, a driving four-to-the-bar return.
        kicks = (0,) if trio else ((0, 1, 2, 3) if tutti else (0, 2))
        for off in kicks:
            L.add(kick(110, 50, 0.5, 0.14), t + off, 0.5 if trio or tutti else 0.6)
        if trio:
            pattern, g = "x...x.x.x...x.xx", 0.16
        elif b == 15:
            pattern, g = "X.x.XxxxXXXXXXXX", 0.34
        elif tutti:
            pattern, g = "..X...X...X..xX.", 0.3
        elif b % 4 == 3:
            pattern, g = "X.x.X.x.xxxxXXXX", 0.32
        else:
            pattern, g = "X..xX.x.X..xX.xx", 0.32
        steps(L, pattern, t, snare(230, seed=1), g, 0.15, room=0.15)
        if b in (0, 12, 14):
            L.add(crash(), t, 0.22 if b == 0 else 0.16, 0.3, room=0.2)
        elif b == 8:
            L.add(crash(), t, 0.12, 0.3, room=0.3)
        elif tutti:
            for off in range(8):
                L.add(hat(False, seed=off), t + off * 0.5, 0.06 if off % 2 else 0.09, 0.3)
        else:
            L.add(hat(True), t, 0.07 if trio else 0.1, 0.3)
    return L.render()


def bg_gameplay_1():
    """Tense, driving D minor: pumping saw bass, rock beat, pulse lead."""
    L = Loop(140, 64, echo_beats=0.75, echo_feedback=0.35, room=0.8, room_decay=1.2)
    bars = ["Dm", "Dm", "Bb", "C", "Dm", "Dm", "Gm", "A", "Bb", "C", "Dm", "Dm", "Bb", "C", "A", "A"]
    tune = [
        "D5:.5 r:.5 D5:.25 E5:.25 F5:.5 r:.5 E5:.5 D5:.5 A4:.5",
        "F5:1 E5:.5 D5:.5 C#5:1.5 r:.5",
        "D5:.5 r:.5 D5:.25 E5:.25 F5:.5 r:.5 G5:.5 F5:.5 D5:.5",
        "E5:1 C5:.5 E5:.5 G5:1.5 r:.5",
        "A5:.5 r:.5 A5:.25 G5:.25 F5:.5 r:.5 E5:.5 F5:.5 D5:.5",
        "F5:1 E5:.5 F5:.5 A5:1.5 r:.5",
        "Bb5:.75 A5:.75 G5:.5 F5:.5 G5:.5 Bb5:1",
        "A5:2 G5:.5 F5:.5 E5:.5 C#5:.5",
        "D5:1.5 F5:.5 Bb5:1 A5:1",
        "G5:1.5 E5:.5 C6:1 G5:1",
        "A5:.5 F5:.5 D5:.5 F5:.5 A5:.5 D6:.5 C6:.5 A5:.5",
        "F5:2 E5:1 D5:1",
        "D5:.5 F5:.5 Bb5:.5 D6:.5 C6:1 Bb5:1",
        "E5:.5 G5:.5 C6:.5 G5:.5 E6:1 D6:1",
        "C#6:1.5 A5:.5 E5:1 C#5:1",
        "A4:2 r:1 E5:.5 C#5:.5",
    ]
    spb = beats_to_s(L, 1)
    for b, (ch, line) in enumerate(zip(bars, tune)):
        t = b * 4
        melody(L, line, t, square_lead, 0.36, 0.05, echo=0.3, room=0.15, legato=0.9)
        r = root(ch, 2)
        if r > midi("E2"):
            r -= 12
        for i, off in enumerate((0, 0, 12, 0, 0, 0, 12, 0)):
            L.add(voiced(saw_bass, r + off, spb * 0.45), t + i * 0.5, 0.42 if i % 2 == 0 else 0.34)
        # Sixteenth arpeggio: quiet in the first half, forward in the second.
        tones = chord_midis(ch, 4)
        arp = [tones[0], tones[1], tones[2], tones[1] + 12 if len(tones) > 1 else tones[0]]
        for i in range(16):
            g = 0.07 if b < 8 else 0.12
            L.add(voiced(pulse_pluck, arp[i % 4], 0.25), t + i * 0.25, g, -0.4 if i % 2 else 0.4,
                  echo=0.1)
        for m in chord_midis(ch, 3):
            L.add(voiced(pad, m, spb * 4.2, 1000), t, 0.07, 0.0, room=0.3)
        fill = b % 8 == 7
        steps(L, "X.....x.X.x...x." if not fill else "X.....x.X.......", t, kick(), 0.75)
        steps(L, "....X.......X..." if not fill else "....X.......", t, snare(200), 0.45, 0.1, room=0.2)
        steps(L, "x.X.x.X.x.X.x.X." if b < 8 else "xxXxxxXxxxXxxxXx", t, hat(), 0.14, 0.25)
        if fill:
            for i, f in enumerate((220, 180, 150, 120)):
                L.add(tom(f), t + 3 + i * 0.25, 0.45, -0.3 + 0.2 * i)
            L.add(swell(round(beats_to_s(L, 2), 4)), t + 2, 0.12)
        if b % 8 == 0:
            L.add(crash(1), t, 0.2, -0.3, room=0.2)
    return L.render()


def bg_gameplay_2():
    """Tense 6/8 war-drum march in E minor with a bowed lead; the beat unit
    is the eighth note (300 a minute, so a bar of 6/8 lasts 1.2 s)."""
    L = Loop(300, 144, echo_beats=3, echo_feedback=0.3, room=1.1, room_decay=2.2)
    phrases = [
        ["Em", "Em", "F", "Em", "Em", "Em", "C", "B"],
        ["Am", "Em", "F", "Em", "Am", "C", "B", "B"],
        ["Em", "Em", "F", "Em", "C", "D", "B", "B"],
    ]
    tunes = [
        None,
        ["A4:3 C5:2 B4:1", "B4:3 G4:3", "A4:2 C5:1 F5:3", "E5:6",
         "A5:3 G5:2 E5:1", "G5:3 E5:2 C5:1", "D#5:3 F#5:3", "B4:4 r:2"],
        ["E5:1 F5:1 G5:1 B5:3", "A5:1 G5:1 F5:1 E5:3", "F5:1 A5:1 C6:1 A5:3", "G5:2 F5:1 E5:3",
         "E5:1 G5:1 C6:1 B5:2 G5:1", "F#5:1 A5:1 D6:1 C6:2 A5:1", "B5:3 A5:1 G5:1 F#5:1",
         "D#5:3 B4:3"],
    ]
    eighth = beats_to_s(L, 1)
    bar_no = 0
    for p, (bars, tune) in enumerate(zip(phrases, tunes)):
        for b, ch in enumerate(bars):
            t = bar_no * 6
            r = root(ch, 2)
            if r > midi("F#2"):
                r -= 12
            for i, off in enumerate((0, 12, 0, 7, 12, 7)):
                L.add(voiced(pulse_pluck, r + off, 0.4), t + i, 0.5 if i in (0, 3) else 0.36, -0.15)
            L.add(voiced(saw_bass, r, eighth * 2.5, 500), t, 0.3)
            for m in chord_midis(ch, 3):
                L.add(voiced(pad, m, eighth * 6.4, 1200), t, 0.08, 0.0, room=0.4)
            if tune is None:
                # Opening phrase: low horns hold the harmony instead of a tune.
                for m in chord_midis(ch, 3)[:2]:
                    L.add(voiced(horn, m, eighth * 5.5, 900), t, 0.16, 0.2, room=0.35)
            else:
                melody(L, tune[b], t, fiddle, 0.34, 0.1, echo=0.15, room=0.35, legato=0.95)
            last = b == 7
            L.add(list(taiko()), t, 0.8, 0.0, room=0.2)
            L.add(list(taiko()), t + 3, 0.55, 0.0, room=0.2)
            if p > 0:
                L.add(list(snare(170, seed=2)), t + 3, 0.3, 0.1, room=0.25)
            if last:
                for i, f in enumerate((260, 220, 180, 150, 120, 100)):
                    L.add(list(tom(f, 0.45)), t + i, 0.55, 0.4 - 0.16 * i, room=0.2)
            else:
                L.add(list(tom(150, 0.45)), t + 5, 0.35, 0.3, room=0.2)
                if p == 2:
                    L.add(list(tom(200, 0.45)), t + 4.5, 0.25, -0.3)
            steps(L, "Xxx" * 4 if p else "X.x" * 4, t, shaker(), 0.12, 0.35, step=0.5)
            if b == 0 and p != 1:
                L.add(list(crash(2)), t, 0.18, -0.25, room=0.3)
            bar_no += 1
    return L.render()


def bg_ending():
    """Warm, slow and triumphant in C: pads, harp, horn tune, timpani."""
    L = Loop(64, 32, echo_beats=1, echo_feedback=0.25, room=1.2, room_decay=2.8)
    bars = ["C", "G", "Am", "Em", "F", "C", "F", "G"]
    tune = ["E5:2 G5:1 C6:1", "B5:2 D5:1 G5:1", "C6:1.5 B5:.5 A5:1 E5:1", "G5:3 E5:1",
            "A5:1.5 G5:.5 F5:1 A5:1", "G5:2 E5:1 C5:1", "D5:1 F5:1 A5:1 C6:1", "D6:2 B5:1 G5:1"]
    spb = beats_to_s(L, 1)
    for b, (ch, line) in enumerate(zip(bars, tune)):
        t = b * 4
        melody(L, line, t, horn, 0.42, 0.0, echo=0.08, room=0.5, extra=(1500,))
        for beat, m, d in notes(line):
            if m is not None:
                L.add(voiced(glock, m, 1.2), t + beat, 0.1, -0.3, room=0.5)
        tones = chord_midis(ch, 3)
        for m in tones + [tones[0] + 12]:
            L.add(voiced(pad, m, spb * 4.5, 1300), t, 0.1, 0.0, room=0.6)
        r = root(ch, 2)
        L.add(voiced(warm_bass, r, spb * 2.1), t, 0.5)
        L.add(voiced(warm_bass, r if b % 2 else r + 7 - (12 if r + 7 > midi("B2") else 0), spb * 2.1),
              t + 2, 0.42)
        up = chord_midis(ch, 4)
        arp = [tones[0], tones[1], tones[2], up[0], up[1], up[2], up[0], tones[2]]
        for i, m in enumerate(arp):
            L.add(voiced(harp, m, 1.4), t + i * 0.5, 0.16, -0.5 + (i % 4) * 0.33, room=0.45)
        if b >= 4:
            # Second half: horns lift the harmony for the triumphant close.
            for m in chord_midis(ch, 4):
                L.add(voiced(horn, m - 12, spb * 3.6, 1000), t, 0.07, 0.3, room=0.5)
        if b in (0, 4):
            L.add(list(timp("C2" if ch == "C" else "F2")), t, 0.5, 0.0, room=0.4)
            L.add(list(crash(3)), t, 0.12, 0.3, room=0.5)
    # Timpani roll rising over the last two beats into the downbeat.
    for i in range(16):
        L.add(list(timp("G1")), 30 + i * 0.125, 0.08 + 0.3 * i / 16, 0.0, room=0.3)
    L.add(list(swell(round(beats_to_s(L, 2), 4))), 30, 0.15, 0.0, room=0.3)
    return L.render()


TRACKS = {
    "bg_menu": bg_menu,
    "bg_gameplay_1": bg_gameplay_1,
    "bg_gameplay_2": bg_gameplay_2,
    "bg_ending": bg_ending,
}
