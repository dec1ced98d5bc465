"""Sound-effect recipes: one function per clip, named after what it sounds
like. Each returns a raw mono signal; build.py masters it (DC removal, fades,
peak at -1 dBFS) and writes it. Random parts use fixed seeds, so every run
renders identical files.
"""

import math

from synth import (SR, adsr, bandpass, decay, delay, fade, gain, highpass,
                   hz, lowpass, mix, noise, osc, osc_curve, partials, place,
                   reverb, rng, samples, seq, shape_env, softclip)


# --- Shared layers ----------------------------------------------------------

def thump(f0, f1, dur, decay_s, shape="sine"):
    """Falling sine: kick drums, body thuds, the low end of gunshots."""
    return decay(osc(shape, f0, dur, freq_end=f1), decay_s)


def burst(r, dur, decay_s, lp=None, hp=None, color="white", attack=0.0):
    """Decaying noise, optionally band-limited: cracks, hits, debris."""
    s = noise(dur, r, color)
    if lp:
        s = lowpass(lowpass(s, lp), lp)
    if hp:
        s = highpass(s, hp)
    return decay(s, decay_s, attack)


def whoosh(r, dur, f0, f1, q=1.2, rise=0.5, color="pink"):
    """Band-passed noise whose centre sweeps f0 -> f1, swelling up for
    `rise` of its length and dying away after."""
    s = noise(dur, r, color)
    s = bandpass(s, lambda t: f0 * (f1 / f0) ** (t / dur), q)
    return shape_env(s, [(0, 0.0), (dur * rise, 1.0), (dur, 0.0)])


def crackle(r, dur, density, lp=4000, length=0.003):
    """Sparse random clicks: fire, ice forming, debris settling."""
    out = [0.0] * samples(dur)
    for i in range(len(out)):
        if r.random() < density / SR:
            click = burst(r, length, length / 3, lp=lp)
            place(out, click, i, r.uniform(0.3, 1.0) * r.choice((-1, 1)))
    return out


def metal_click(r, freq, dur=0.08, ring=0.015):
    """Short inharmonic ping over a noise tick: gun mechanics, latches."""
    body = partials(freq, dur, [(1.0, 0.6, ring), (1.71, 0.4, ring * 0.7),
                                (2.63, 0.3, ring * 0.5), (3.9, 0.2, ring * 0.3)], r)
    tick = burst(r, 0.01, 0.0015, hp=2500)
    return mix(body, tick)


def bell(freq, dur, decay_s=0.6, bright=1.0):
    """Struck bell / chime partials (roughly those of a glockenspiel bar)."""
    return partials(freq, dur, [(1.0, 1.0, decay_s), (2.0, 0.35 * bright, decay_s * 0.6),
                                (2.76, 0.25 * bright, decay_s * 0.45),
                                (5.4, 0.15 * bright, decay_s * 0.25),
                                (8.93, 0.08 * bright, decay_s * 0.15)])


def brass(freq, dur, bright=2500, vib=0.12, detune=0.004):
    """Two slightly detuned saws through a swelling low pass: horn stabs."""
    a = osc("saw", freq, dur, vibrato=(5.5, vib))
    b = osc("saw", freq * (1 + detune), dur, vibrato=(5.0, vib))
    s = lowpass(mix(a, b), lambda t: 300 + bright * min(1.0, t / 0.06))
    return adsr(s, 0.02, 0.1, 0.75, min(0.12, dur * 0.4))


def chord(notes, dur, voice, **kw):
    return mix(*[gain(voice(hz(n), dur, **kw), 1.0 / len(notes)) for n in notes])


def gunshot(r, crack=1.0, crack_hp=2000, body_lp=3500, body_decay=0.05,
            thump_f=(140, 55), thump_decay=0.06, thump_level=0.6,
            tail_lp=1800, tail_decay=0.18, tail_level=0.25,
            echo=None, length=0.6):
    """Layered gunshot: a bright crack, a noise body, a low thump and a dark
    tail; echo=(time, feedback, mix) adds the slap-back of open ground."""
    s = mix(
        gain(burst(r, 0.03, 0.004, hp=crack_hp), crack),
        burst(r, length, body_decay, lp=body_lp),
        gain(thump(thump_f[0], thump_f[1], length, thump_decay), thump_level),
        gain(burst(r, length, tail_decay, lp=tail_lp, color="pink", attack=0.005), tail_level),
    )
    s = softclip(s, 1.6)
    if echo:
        s = delay(s, echo[0], echo[1], echo[2], damp=2000)
    return s


# --- Interface --------------------------------------------------------------

def click():
    """Soft short tick of a button."""
    r = rng(1)
    tick = burst(r, 0.02, 0.0015, hp=3000)
    tone = mix(decay(osc("sine", 1900, 0.05), 0.006), gain(decay(osc("sine", 950, 0.05), 0.01), 0.5))
    return lowpass(mix(gain(tick, 0.6), tone), 7000)


def show_hide_dialog():
    """Airy swish with a soft pop, for panels sliding in and out."""
    r = rng(2)
    swish = whoosh(r, 0.26, 500, 2600, q=1.0, rise=0.4)
    pop = gain(decay(osc("sine", 420, 0.1, freq_end=720), 0.025), 0.35)
    return mix(swish, pop)


def door_transition():
    """Heavy doors: a rushing whoosh, then a slam with a metallic clank."""
    r = rng(3)
    rush = whoosh(r, 0.38, 250, 1600, q=0.8, rise=0.85)
    slam = mix(
        thump(75, 32, 0.9, 0.2),
        gain(burst(r, 0.6, 0.12, lp=500, color="brown"), 0.9),
        gain(partials(170, 0.8, [(1.0, 0.4, 0.3), (2.76, 0.3, 0.18),
                                 (5.4, 0.2, 0.09), (8.93, 0.1, 0.05)], r), 0.5),
        gain(burst(r, 0.03, 0.006, hp=1200), 0.5),
    )
    s = seq((0.0, rush, 0.7), (0.33, softclip(slam, 1.5), 1.0))
    return mix(s, gain(reverb(s, 0.8, 0.8), 0.8))


def level_title_swoosh():
    """Fast swoosh of the level banner flying across."""
    r = rng(4)
    air = whoosh(r, 0.42, 400, 3200, q=1.4, rise=0.6)
    tonal = gain(decay(osc("sine", 220, 0.42, freq_end=660), 0.2, attack=0.15), 0.15)
    return mix(air, tonal)


def snare_hit(r, level=1.0, tone=190):
    body = gain(decay(osc("triangle", tone, 0.2, freq_end=tone * 0.8), 0.04), 0.5)
    rattle = bandpass(burst(r, 0.25, 0.06), 3500, 0.7)
    return gain(mix(body, gain(rattle, 1.6)), level)


def ready():
    """Snare roll swelling into a held horn chord: "get set"."""
    r = rng(5)
    roll = []
    hits = 14
    for k in range(hits):
        t = k * 0.035
        place(roll, snare_hit(r, 0.25 + 0.75 * k / hits), samples(t))
    horn = chord(["D4", "G4", "B4"], 0.45, brass, bright=1800)
    return seq((0.0, roll, 0.7), (0.49, horn, 1.0), (0.49, snare_hit(r, 1.0), 0.6))


def go():
    """Bright major stab with kick and crash: the battle starts."""
    r = rng(6)
    stab = chord(["C4", "E4", "G4", "C5"], 0.7, brass, bright=3500)
    crash = highpass(burst(r, 1.0, 0.35), 4000)
    kick = thump(150, 45, 0.4, 0.12)
    return seq((0.0, stab, 1.0), (0.0, crash, 0.5), (0.0, kick, 0.8))


def timpani(freq, dur=1.2, level=1.0):
    body = partials(freq, dur, [(1.0, 1.0, 0.5), (1.5, 0.5, 0.3), (1.98, 0.3, 0.2)])
    hit = lowpass(burst(rng(int(freq)), 0.05, 0.01), 900)
    return gain(mix(body, hit), level)


def victory_fanfare():
    """Rising brass fanfare over timpani, ending on a held major chord."""
    r = rng(7)
    notes = [("G4", 0.0, 0.16), ("C5", 0.16, 0.16), ("E5", 0.32, 0.16),
             ("G5", 0.48, 0.42), ("E5", 0.9, 0.16), ("G5", 1.06, 1.5)]
    s = []
    for name, at, dur in notes:
        place(s, brass(hz(name), dur + 0.05, bright=3200, vib=0.18), samples(at), 0.8)
    held = chord(["C4", "E4", "G4", "C5"], 1.5, brass, bright=1500)
    place(s, held, samples(1.06), 0.7)
    for at, f in ((0.0, 65.4), (0.48, 98.0), (1.06, 65.4)):
        place(s, timpani(f), samples(at), 0.7)
    place(s, highpass(burst(r, 1.6, 0.5), 4000), samples(1.06), 0.35)
    s = fade(s, 0, 0.3)
    return mix(s, gain(reverb(s, 1.0, 1.8), 0.9))


def defeat_jingle():
    """Muted trombone falling by semitones, the last note sagging."""
    notes = [("G3", 0.0, 0.42), ("F#3", 0.45, 0.42), ("F3", 0.9, 0.42), ("E3", 1.35, 1.1)]
    s = []
    for name, at, dur in notes:
        f = hz(name)
        sag = f * (0.94 if name == "E3" else 0.99)
        tone = osc("saw", f, dur, freq_end=sag, vibrato=(4.5, 0.25 if name == "E3" else 0.05))
        wah = bandpass(tone, lambda t: 500 + 700 * math.sin(math.pi * min(1.0, t / 0.35)), 2.0)
        place(s, adsr(gain(wah, 2.0), 0.03, 0.1, 0.8, 0.15), samples(at))
    place(s, timpani(41.2, 1.8, 0.6), samples(1.35))
    return mix(s, gain(reverb(s, 1.0, 1.4), 0.6))


def star_chime():
    """Bright high chime with a sparkle on top, one per result star."""
    s = mix(bell(hz("G6"), 0.9, 0.45), gain(bell(hz("D7"), 0.9, 0.3), 0.6))
    sparkle = []
    for k, n in enumerate(("G7", "B7", "D8")):
        place(sparkle, decay(osc("sine", hz(n), 0.15), 0.04), samples(0.03 + 0.04 * k), 0.2)
    return mix(s, sparkle)


def reward_arpeggio():
    """Quick rising bell arpeggio with a shimmering tail: rewards paid."""
    s = []
    for k, n in enumerate(("C6", "E6", "G6", "C7", "E7")):
        place(s, bell(hz(n), 1.0, 0.5), samples(0.065 * k), 0.7)
    shimmer = gain(ring_shimmer(1.2), 0.15)
    return mix(s, shimmer)


def ring_shimmer(dur):
    r = rng(11)
    out = [0.0] * samples(dur)
    for _ in range(18):
        f = r.uniform(3000, 7000)
        at = r.uniform(0.05, dur * 0.6)
        place(out, decay(osc("sine", f, 0.3), 0.08), samples(at), r.uniform(0.2, 0.6))
    return out


def unlock_reveal():
    """Rising filtered sweep that opens into a bright chord: a new unit."""
    r = rng(12)
    rise = osc("saw", 180, 0.55, freq_end=900)
    rise = lowpass(rise, lambda t: 400 + 5000 * t)
    rise = shape_env(rise, [(0, 0.0), (0.5, 1.0), (0.55, 0.0)])
    hit = mix(chord(["C5", "E5", "G5"], 0.9, brass, bright=2500),
              bell(hz("C6"), 1.0, 0.6), gain(bell(hz("G6"), 1.0, 0.5), 0.6))
    s = seq((0.0, rise, 0.4), (0.5, hit, 1.0), (0.5, highpass(burst(r, 0.8, 0.3), 5000), 0.3))
    return mix(s, gain(reverb(s, 0.9, 1.2), 0.6))


def attention_chime():
    """Two-note "ding-DING" asking for the player's attention."""
    s = seq((0.0, bell(hz("G5"), 0.9, 0.5), 0.7), (0.16, bell(hz("D6"), 0.9, 0.6), 1.0))
    return mix(s, gain(reverb(s, 0.8, 1.0), 0.5))


def cash_register():
    """Till clack, drawer bell and a few coins: something was bought."""
    r = rng(13)
    s = seq((0.0, metal_click(r, 900, 0.1, 0.02), 0.7),
            (0.06, metal_click(r, 650, 0.1, 0.02), 0.6),
            (0.12, bell(hz("E6"), 0.7, 0.35), 0.8),
            (0.12, bell(hz("A6"), 0.7, 0.3), 0.6))
    for k in range(5):
        place(s, bell(r.uniform(3500, 5500), 0.2, 0.05), samples(0.2 + 0.05 * k + r.uniform(0, 0.02)), 0.25)
    return s


def coin_ding():
    """Classic two-step coin: a short B then a ringing E."""
    a = decay(mix(osc("square", hz("B5"), 0.07, pw=0.5), gain(osc("sine", hz("B6"), 0.07), 0.5)), 0.1)
    b = mix(osc("sine", hz("E6"), 0.45), gain(osc("sine", hz("E7"), 0.45), 0.35))
    b = decay(b, 0.14)
    return lowpass(seq((0.0, gain(a, 0.5), 1.0), (0.07, b, 1.0)), 9000)


def unit_set(seed, pitch):
    """Boots landing and kit rattling as a soldier takes position."""
    r = rng(seed)
    stomp = mix(thump(120 * pitch, 55 * pitch, 0.25, 0.06),
                gain(burst(r, 0.15, 0.04, lp=450, color="brown"), 0.8))
    s = list(stomp)
    for k in range(3):
        place(s, bandpass(burst(r, 0.04, 0.008), 2600 * pitch * (1 + 0.15 * k), 2.0),
              samples(0.05 + 0.045 * k + r.uniform(0, 0.01)), 0.9 - 0.2 * k)
    place(s, metal_click(r, 1400 * pitch, 0.08), samples(0.02), 0.35)
    return s


def dry_fire():
    """Hammer on an empty chamber twice, then a low warning beep."""
    r = rng(14)
    beep = adsr(lowpass(osc("square", 440, 0.14), 2000), 0.005, 0.02, 0.8, 0.03)
    return seq((0.0, metal_click(r, 2200, 0.06, 0.008), 0.9),
               (0.11, metal_click(r, 2100, 0.06, 0.008), 0.8),
               (0.24, beep, 0.35))


def reload_mag():
    """Magazine out, magazine in, slide racked."""
    r = rng(15)
    slide = bandpass(decay(noise(0.12, r), 0.04, attack=0.03), 1800, 1.2)
    return seq((0.0, metal_click(r, 1300, 0.08, 0.012), 0.7),
               (0.05, slide, 0.5),
               (0.28, metal_click(r, 800, 0.1, 0.02), 1.0),
               (0.28, thump(200, 120, 0.05, 0.015), 0.4),
               (0.5, metal_click(r, 1700, 0.08, 0.012), 0.8),
               (0.56, slide, 0.4),
               (0.62, metal_click(r, 1100, 0.1, 0.02), 0.9))


def voice(f0, f1, dur, formants, r, jitter=0.0, breath=0.2):
    """Crude vocal tract: a glottal pulse train (saw) with wobbling pitch,
    through parallel formant band passes, plus breath noise."""
    wob = [r.uniform(-1, 1) for _ in range(int(dur * 12) + 2)]

    def f(t):
        base = f0 * (f1 / f0) ** (t / dur)
        k = t * 12
        i = int(k)
        w = wob[i] + (wob[i + 1] - wob[i]) * (k - i)
        return base * (1.0 + jitter * w)

    src = mix(osc_curve("saw", f, dur), gain(noise(dur, r, "pink"), breath))
    return mix(*[gain(bandpass(src, fc, q), g) for fc, q, g in formants])


def soldier_death():
    """Pained grunt, then the body and kit hitting the ground."""
    r = rng(16)
    grunt = voice(190, 120, 0.38, [(650, 5, 1.0), (1100, 6, 0.6), (2500, 8, 0.25)], r, 0.03)
    grunt = adsr(grunt, 0.02, 0.1, 0.7, 0.15)
    fall = mix(thump(80, 40, 0.4, 0.1),
               gain(burst(r, 0.4, 0.08, lp=350, color="brown"), 0.9))
    s = seq((0.0, grunt, 1.0), (0.38, fall, 0.9))
    for k in range(3):
        place(s, metal_click(r, r.uniform(900, 1600), 0.08), samples(0.42 + 0.06 * k), 0.3)
    return s


def zombie_groan(seed, f0, f1, dur, vowel):
    """Low throaty groan dying away; vowel picks the formant set."""
    r = rng(seed)
    formants = {
        "oh": [(450, 4, 1.0), (800, 5, 0.5), (2600, 8, 0.15)],
        "ah": [(700, 4, 1.0), (1150, 5, 0.55), (2500, 8, 0.15)],
        "uh": [(350, 4, 1.0), (650, 5, 0.5), (2300, 8, 0.12)],
    }[vowel]
    g = voice(f0, f1, dur, formants, r, jitter=0.06, breath=0.5)
    g = softclip(gain(g, 3.0), 1.5)
    return shape_env(g, [(0, 0.0), (0.12, 1.0), (dur * 0.5, 0.8), (dur, 0.0)])


def freeze_shimmer():
    """Icy glassy shimmer with crackles of ice forming."""
    r = rng(17)
    dur = 1.2
    s = [0.0] * samples(dur)
    for _ in range(26):
        f = r.uniform(2200, 7500)
        at = r.uniform(0.0, 0.55)
        tone = decay(osc("sine", f, 0.6, vibrato=(r.uniform(6, 12), 0.15)), r.uniform(0.08, 0.25))
        place(s, tone, samples(at), r.uniform(0.2, 0.5))
    glass = decay(osc("sine", 1200, dur, freq_end=3200, vibrato=(9, 0.3)), 0.35, attack=0.05)
    ice = crackle(r, 0.9, 45, lp=9000, length=0.004)
    hiss = gain(shape_env(highpass(noise(dur, r), 6000), [(0, 0.0), (0.1, 0.4), (dur, 0.0)]), 0.3)
    return mix(s, gain(glass, 0.4), gain(ice, 0.5), hiss)


def explosion_boom():
    """Noisy boom: low thump, a roar that darkens, then falling debris."""
    r = rng(18)
    dur = 1.6
    roar = noise(dur, r, "brown")
    roar = lowpass(lowpass(roar, lambda t: 200 + 3500 * math.exp(-t / 0.15)), 3000)
    roar = decay(roar, 0.45)
    s = mix(gain(thump(85, 28, dur, 0.35), 1.2), gain(roar, 1.4),
            gain(burst(r, 0.05, 0.012, hp=800), 0.6))
    s = softclip(s, 2.0)
    debris = shape_env(crackle(r, dur, 60, lp=2500, length=0.005), [(0, 0.0), (0.2, 1.0), (dur, 0.0)])
    return mix(s, gain(debris, 0.25))


def bomb_countdown():
    """Beeps speeding up for the bomb zombie's fuse (0.8 s before the blast)."""
    beep = adsr(lowpass(osc("square", 1050, 0.055), 4000), 0.002, 0.01, 0.8, 0.02)
    return seq(*[(t, beep, 1.0) for t in (0.0, 0.26, 0.45, 0.58, 0.67, 0.74)])


def rock_throw():
    """Rock hurled through the air and crashing down with gravel."""
    r = rng(19)
    swing = whoosh(r, 0.3, 180, 900, q=1.0, rise=0.7)
    impact = mix(thump(110, 50, 0.35, 0.07), gain(burst(r, 0.3, 0.06, lp=900, color="brown"), 1.0))
    gravel = shape_env(crackle(r, 0.35, 120, lp=3000, length=0.004), [(0, 1.0), (0.35, 0.0)])
    return seq((0.0, swing, 0.6), (0.32, impact, 1.0), (0.34, gravel, 0.4))


def airplane_flyby():
    """Propeller plane crossing the screen: engine buzz with a doppler drop
    and a chopping propeller, rising and fading with the wind."""
    r = rng(20)
    dur = 2.6
    mid = 1.2

    def doppler(t):
        return 1.0 + 0.12 * -math.tanh((t - mid) / 0.35)

    engine = mix(osc_curve("saw", lambda t: 62 * doppler(t), dur),
                 gain(osc_curve("square", lambda t: 124 * doppler(t), dur, pw=0.3), 0.4))
    chop = [0.65 + 0.35 * math.sin(math.pi * 2 * 31 * i / SR) for i in range(samples(dur))]
    engine = lowpass([a * b for a, b in zip(engine, chop)], 2200)
    wind = bandpass(noise(dur, r, "pink"), lambda t: 700 * doppler(t), 0.8)
    s = mix(engine, gain(wind, 0.5))
    return shape_env(s, [(0, 0.0), (mid, 1.0), (dur, 0.0)])


def bullet_hit():
    """Small dull impact of a bullet striking flesh."""
    r = rng(21)
    return mix(thump(210, 90, 0.18, 0.03), gain(burst(r, 0.15, 0.025, lp=2500), 0.8),
               gain(metal_click(r, 2600, 0.05, 0.006), 0.15))


# --- Unit shots -------------------------------------------------------------
# Each unit kind has its own weapon; the upgraded shot is heavier and longer.

def rifle(up):
    """Eurotas: battle rifle crack with a slap-back from the field."""
    r = rng(101 + up)
    if not up:
        return gunshot(r, echo=(0.09, 0.25, 0.2), length=0.45)
    s = gunshot(r, body_lp=2600, body_decay=0.07, thump_f=(115, 45), thump_decay=0.09,
                thump_level=0.9, tail_decay=0.28, tail_level=0.3, echo=(0.12, 0.3, 0.25), length=0.6)
    return mix(s, gain(metal_click(r, 3100, 0.2, 0.03), 0.15))


def flamethrower(up):
    """Astinos: a roaring gout of flame with crackles."""
    r = rng(111 + up)
    dur = 0.8 if up else 0.6
    roar = mix(gain(noise(dur, r, "brown"), 1.0), gain(noise(dur, r, "pink"), 0.5))
    roar = bandpass(roar, lambda t: 500 + 250 * math.sin(t * 19.0) + (300 if up else 0), 0.9)
    roar = lowpass(roar, 2200 if up else 1600)
    burn = crackle(r, dur, 90 if up else 50, lp=5000, length=0.004)
    ignite = gain(burst(r, 0.08, 0.02, lp=3000), 0.5)
    s = mix(gain(roar, 2.2), gain(burn, 0.5), ignite)
    if up:
        s = mix(s, gain(thump(70, 40, dur, 0.2), 0.5))
    return shape_env(s, [(0, 0.0), (0.04, 1.0), (dur * 0.55, 0.85), (dur, 0.0)])


def submachine_gun(up):
    """Stelios: short bright snap of a light automatic."""
    r = rng(121 + up)
    if not up:
        return gunshot(r, crack=1.2, crack_hp=2500, body_lp=5000, body_decay=0.025,
                       thump_f=(180, 80), thump_decay=0.03, thump_level=0.4,
                       tail_decay=0.07, tail_level=0.15, length=0.25)
    return gunshot(r, crack=1.2, crack_hp=2200, body_lp=4200, body_decay=0.035,
                   thump_f=(160, 65), thump_decay=0.04, thump_level=0.6,
                   tail_decay=0.1, tail_level=0.2, echo=(0.07, 0.2, 0.18), length=0.3)


def rocket_launcher(up):
    """Dilios: launch pop and thump, then the hiss of the rocket motor."""
    r = rng(131 + up)
    dur = 1.1 if up else 0.9
    hiss = bandpass(noise(dur, r), lambda t: 2600 - 1400 * t / dur, 1.5)
    hiss = shape_env(hiss, [(0, 0.0), (0.04, 1.0), (dur * 0.45, 0.7), (dur, 0.0)])
    motor = lowpass(osc("saw", 95, dur, freq_end=70), 600)
    motor = shape_env(motor, [(0, 0.0), (0.05, 1.0), (dur, 0.0)])
    launch = mix(thump(100 if not up else 80, 38, 0.6, 0.12 if not up else 0.18),
                 burst(r, 0.3, 0.05, lp=1800, color="pink"))
    s = mix(gain(launch, 1.2), gain(hiss, 1.1), gain(motor, 0.25))
    if up:
        s = mix(s, seq((0.09, gain(hiss, 0.6), 1.0)))
    return softclip(s, 1.4)


def magnum(up):
    """Captain Artemis: heavy pistol boom with a metallic ring and echo."""
    r = rng(141 + up)
    s = gunshot(r, body_lp=3000, body_decay=0.08 if not up else 0.1,
                thump_f=(105, 45) if not up else (90, 38), thump_decay=0.1 if not up else 0.14,
                thump_level=0.8 if not up else 1.0, tail_decay=0.22, tail_level=0.3,
                echo=(0.15, 0.3, 0.22) if not up else (0.18, 0.35, 0.28), length=0.55)
    return mix(s, gain(metal_click(r, 2100 if not up else 1800, 0.3, 0.05), 0.18))


def shotgun(up):
    """Plesitarchose: wide pellet blast with a deep boom."""
    r = rng(151 + up)
    s = gunshot(r, crack=0.8, body_lp=2200, body_decay=0.12 if not up else 0.15,
                thump_f=(90, 40) if not up else (80, 32), thump_decay=0.14 if not up else 0.18,
                thump_level=1.0, tail_lp=1200, tail_decay=0.3, tail_level=0.35,
                echo=None if not up else (0.1, 0.25, 0.2), length=0.6)
    if up:
        s = mix(s, seq((0.012, gunshot(r, crack=0.5, body_lp=1800, thump_level=0.6, length=0.5), 0.6)))
    return s


def sniper_rifle(up):
    """Daxos: sharp supersonic crack rolling away in a long echo."""
    r = rng(161 + up)
    s = gunshot(r, crack=1.4, crack_hp=3000, body_lp=4500, body_decay=0.05,
                thump_f=(125, 40), thump_decay=0.12, thump_level=0.9,
                tail_lp=1500, tail_decay=0.35, tail_level=0.3,
                echo=(0.22, 0.4 if not up else 0.45, 0.35), length=0.7)
    if up:
        whip = decay(osc("sine", 4200, 0.06, freq_end=1200), 0.015)
        s = mix(seq((0.0, gain(whip, 0.4), 1.0)), s, gain(thump(60, 30, 0.5, 0.2), 0.5))
    return s


def heavy_machine_gun(up):
    """Leonidas: a short burst of low chunky rounds; upgraded, a longer and
    heavier burst with casing clatter. Each round differs a little."""
    r = rng(171 + up)
    rounds, gap = (4, 0.075) if up else (3, 0.08)
    s = []
    for k in range(rounds):
        # Short thumps keep the rounds apart; only the last one rings out.
        last = k == rounds - 1
        shot = gunshot(r, crack=1.0, body_lp=1900 - 120 * k, body_decay=0.03,
                       thump_f=(110 * (1 - 0.03 * k), 48), thump_decay=0.03 if up else 0.025,
                       thump_level=1.0, tail_lp=1400,
                       tail_decay=(0.18 if up else 0.12) if last else 0.04,
                       tail_level=0.25, length=0.3)
        place(s, shot, samples(k * gap + r.uniform(0, 0.004)), 1.0 - 0.08 * k)
    if up:
        for k in range(rounds):
            place(s, metal_click(r, r.uniform(1300, 1700), 0.12, 0.02),
                  samples(0.05 + k * gap + r.uniform(0, 0.01)), 0.18)
    return s


UNIT_WEAPONS = {
    "01": rifle,
    "02": flamethrower,
    "03": submachine_gun,
    "04": rocket_launcher,
    "05": magnum,
    "06": shotgun,
    "07": sniper_rifle,
    "08": heavy_machine_gun,
}


# Clip name -> recipe. The numbered names are the variants the game picks
# from at random ("snd_unitSet" + 1..2, "snd_zombieDead" + 1..3).
EFFECTS = {
    "snd_click": click,
    "snd_showHideDialog": show_hide_dialog,
    "snd_transition": door_transition,
    "snd_showLevelTitle": level_title_swoosh,
    "snd_ready": ready,
    "snd_go": go,
    "snd_victory_2": victory_fanfare,
    "snd_defeat": defeat_jingle,
    "snd_showStar": star_chime,
    "snd_getReward": reward_arpeggio,
    "snd_unlockUnit": unlock_reveal,
    "snd_specialDialog": attention_chime,
    "snd_buy": cash_register,
    "snd_getGold": coin_ding,
    "snd_unitSet1": lambda: unit_set(31, 1.0),
    "snd_unitSet2": lambda: unit_set(32, 0.85),
    "snd_unitNeedReload": dry_fire,
    "snd_unitReload": reload_mag,
    "snd_unitDead": soldier_death,
    "snd_zombieDead1": lambda: zombie_groan(41, 95, 70, 1.1, "oh"),
    "snd_zombieDead2": lambda: zombie_groan(42, 110, 75, 1.0, "ah"),
    "snd_zombieDead3": lambda: zombie_groan(43, 82, 60, 1.3, "uh"),
    "snd_freeze": freeze_shimmer,
    "snd_explosion": explosion_boom,
    "snd_countdownBomb": bomb_countdown,
    "snd_enemy05_attack": rock_throw,
    "snd_skill03_airplane": airplane_flyby,
    "snd_bulletHit": bullet_hit,
}

for _id, _weapon in UNIT_WEAPONS.items():
    EFFECTS["UnitShoots/snd_unitShoot_" + _id] = (lambda w: lambda: w(0))(_weapon)
    EFFECTS["UnitShoots/snd_unitShoot_" + _id + "_upgraded"] = (lambda w: lambda: w(1))(_weapon)


# --- Loops ------------------------------------------------------------------
# Played on a looping player for as long as something lasts. Each recipe returns
# exactly one period; every sound in it has died away before the period ends, so
# the loop starts and ends at silence and its seam is a quiet gap, not a cut.

def upgrade_charge():
    """Rising ratchet of electric blips while a unit's upgrade bar fills: one
    period is the length of a full hold, so the top note lands as it completes."""
    r = rng(51)
    dur = 1.0
    steps = 10
    out = [0.0] * samples(dur)
    for k in range(steps):
        f = 520 * 2 ** (k / 8.0)
        blip = mix(osc("sine", f, 0.07), gain(osc("square", f, 0.07, pw=0.3), 0.25),
                   gain(osc("sine", f * 2, 0.07), 0.3))
        blip = fade(decay(lowpass(blip, 5000), 0.02, attack=0.002), 0, 0.02)
        tick = burst(r, 0.012, 0.002, hp=3000, attack=0.0005)
        at = samples(0.01 + k * dur / steps)
        place(out, blip, at, 0.45 + 0.4 * k / steps)
        place(out, tick, at, 0.25)
    # A faint hum under the blips, swelling with them and gone before the seam.
    hum = lowpass(osc("saw", 110, dur * 0.95, freq_end=220), 900)
    hum = shape_env(hum, [(0, 0.0), (0.05, 0.5), (dur * 0.85, 1.0), (dur * 0.95, 0.0)])
    return mix(out[:samples(dur)], gain(hum, 0.12))


def radio_jamming():
    """Jammer zombie's transmitter: two bursts of warbling digital buzz and
    static per period, in step with its pulsing signal picture (0.5 s)."""
    r = rng(52)
    dur = 1.0
    out = [0.0] * samples(dur)
    for k, base in enumerate((780, 700)):
        length = 0.4

        def warble(t, base=base):
            # Hops between tones like a data burst, with a fast wobble on each.
            hop = (1.0, 1.5, 1.26, 1.68)[int(t / 0.05) % 4]
            return base * hop * (1.0 + 0.03 * math.sin(2 * math.pi * 37 * t))

        buzz = osc_curve("square", warble, length, pw=0.4)
        chop = [1.0 if (i // samples(0.0125)) % 2 == 0 else 0.35 for i in range(len(buzz))]
        buzz = lowpass([a * b for a, b in zip(buzz, chop)], 3500)
        static = bandpass(noise(length, r), 2200, 0.7)
        hum = osc("saw", 100, length)
        pulse = mix(gain(buzz, 0.6), gain(static, 0.9), gain(lowpass(hum, 400), 0.35))
        pulse = shape_env(pulse, [(0, 0.0), (0.015, 1.0), (length - 0.06, 0.8), (length, 0.0)])
        place(out, pulse, samples(0.02 + 0.5 * k))
    return out[:samples(dur)]


LOOPS = {
    "snd_unitUpgrading": upgrade_charge,
    "snd_enemy09_jamming": radio_jamming,
}
