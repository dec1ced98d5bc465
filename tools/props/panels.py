"""Art of the menu's unit, skill and library panels: the enemy cards (met, locked, and the card of
the kinds still to come), the unit list's icons, the statistic icons of the upgrade rows, the
steps of the upgrade bars, and the panels' frames and rows."""

import re

from common import INK, Canvas, darken, f, gloss, lighten, rimmed, star_points  # first: rig path

import cast  # noqa: E402
import generate as rig_frames  # noqa: E402
import icons  # noqa: E402
import poses  # noqa: E402

_INNER = re.compile(r"<svg[^>]*>(.*)</svg>", re.S)
CARD_W, CARD_H = icons.CARD_W, icons.CARD_H
# The standing zombie of a 240 x 160 frame; zombies are wider than soldiers.
ENEMY_CROP = (60, 40, 120, 116)


def _enemy(eid):
    ch = cast.enemy(eid)
    pose = poses.enemy_pose(ch, "Idle", 0, poses.ENEMY_FRAMES["Idle"])
    return ch, _INNER.search(rig_frames._character_svg(ch, pose, True)).group(1)


def _card_back(c, gid, top, bottom):
    c.defs[gid] = (f'<linearGradient id="{gid}" x1="0" y1="0" x2="0" y2="1">'
                   f'<stop offset="0" stop-color="{top}"/><stop offset="1" stop-color="{bottom}"/></linearGradient>')
    c.add(rimmed(c, f'rect x="8" y="6" width="{CARD_W - 16}" height="{CARD_H - 18}" rx="22"',
                 f"url(#{gid})", rim=6, shadow=5))


def _card_top(c):
    c.add(f'<rect x="16" y="12" width="{CARD_W - 32}" height="44" rx="16" fill="{gloss(c)}" opacity="0.45"/>')
    c.add(f'<rect x="8" y="6" width="{CARD_W - 16}" height="{CARD_H - 18}" rx="22" fill="none" '
          f'stroke="#ffffff" stroke-opacity="0.35" stroke-width="2"/>')


def _figure(c, inner, filter_id=None):
    x, y, w, h = ENEMY_CROP
    filt = f' filter="url(#{filter_id})"' if filter_id else ""
    c.add(f'<ellipse cx="{CARD_W / 2}" cy="{CARD_H - 34}" rx="58" ry="12" fill="{INK}" opacity="0.25"/>')
    c.add(f'<svg x="14" y="14" width="{CARD_W - 28}" height="{CARD_H - 32}" viewBox="{x} {y} {w} {h}" '
          f'preserveAspectRatio="xMidYMax meet" overflow="hidden"><g{filt}>{inner}</g></svg>')


CARD_COLOURS = {"01": "#5a7ab8", "02": "#d8782a", "03": "#c8502a", "04": "#7a9a4a", "05": "#8a6a4a",
                "06": "#d8a030", "07": "#a8b828", "09": "#3a8a7a"}


def enemy_card(eid):
    ch, inner = _enemy(eid)
    c = Canvas()
    # Each kind has its own backdrop colour, never the locked cards' grey.
    colour = CARD_COLOURS.get(eid, ch["shirt"])
    _card_back(c, f"ecard{eid}", lighten(colour, 0.3), darken(colour, 0.4))
    _figure(c, inner)
    _card_top(c)
    return c.svg(CARD_W, CARD_H)


def _silhouette(c):
    c.defs["silhouette"] = ('<filter id="silhouette"><feFlood flood-color="#2b1d0e" flood-opacity="0.8"/>'
                            '<feComposite in2="SourceAlpha" operator="in"/></filter>')
    return "silhouette"


def enemy_card_locked(eid):
    _, inner = _enemy(eid)
    c = Canvas()
    _card_back(c, "ecardlock", "#8a9298", "#3e454c")
    _figure(c, inner, _silhouette(c))
    _card_top(c)
    c.add(icons.padlock(CARD_W / 2, CARD_H / 2 + 6, 52))
    return c.svg(CARD_W, CARD_H)


def card_to_come():
    """The last card of the library: a kind nobody has met yet, a question mark behind a lock."""
    c = Canvas()
    _card_back(c, "ecardlock", "#8a9298", "#3e454c")
    cx, cy = CARD_W / 2, CARD_H / 2 - 32
    mark = (f"M{f(cx - 26)},{f(cy - 22)} Q{f(cx - 26)},{f(cy - 50)} {f(cx)},{f(cy - 50)} "
            f"Q{f(cx + 28)},{f(cy - 50)} {f(cx + 28)},{f(cy - 24)} Q{f(cx + 28)},{f(cy - 6)} {f(cx)},{f(cy + 4)} "
            f"V{f(cy + 22)}")
    line = 'fill="none" stroke-linecap="round" stroke-linejoin="round"'
    c.add(f'<path d="{mark}" {line} stroke="{INK}" stroke-width="30" opacity="0.6"/>')
    c.add(f'<path d="{mark}" {line} stroke="#b8c0c6" stroke-width="18"/>')
    c.add(f'<circle cx="{f(cx)}" cy="{f(cy + 48)}" r="14" fill="#b8c0c6" stroke="{INK}" stroke-width="6" '
          f'stroke-opacity="0.6"/>')
    _card_top(c)
    c.add(icons.padlock(CARD_W / 2, CARD_H - 44, 36))
    return c.svg(CARD_W, CARD_H)


# ---------------------------------------------------------------- statistic icons (64 x 64)

STAT = 64


def _stat_badge(c, top, bottom):
    gid = f"st{top.lstrip('#')}"
    c.defs[gid] = (f'<linearGradient id="{gid}" x1="0" y1="0" x2="0" y2="1">'
                   f'<stop offset="0" stop-color="{top}"/><stop offset="1" stop-color="{bottom}"/></linearGradient>')
    c.add(rimmed(c, 'circle cx="32" cy="31" r="26"', f"url(#{gid})", rim=4, shadow=3))
    c.add(f'<ellipse cx="32" cy="18" rx="17" ry="8" fill="{gloss(c)}" opacity="0.6"/>')


def _mark(d, fill, width=3.5):
    return f'<path d="{d}" fill="{fill}" stroke="{INK}" stroke-width="{width}" stroke-linejoin="round" stroke-linecap="round"/>'


def stat_damage():
    c = Canvas()
    _stat_badge(c, "#ff8a5a", "#b8321a")
    # A bullet, nose up-right.
    c.add('<g transform="rotate(45 32 32)">'
          + _mark("M26,46 V26 Q26,14 32,10 Q38,14 38,26 V46 Z", "#ffd24a")
          + _mark("M24,46 H40 V52 H24 Z", "#c8861a") + "</g>")
    return c.svg(STAT, STAT)


def stat_health():
    c = Canvas()
    _stat_badge(c, "#ff9aa8", "#c83048")
    c.add(_mark("M32,50 C14,38 12,28 16,22 C20,15 29,16 32,23 C35,16 44,15 48,22 C52,28 50,38 32,50 Z",
                "#ff4a5e"))
    c.add('<ellipse cx="24" cy="25" rx="4" ry="3" fill="#ffffff" opacity="0.7"/>')
    return c.svg(STAT, STAT)


def stat_attack_speed():
    c = Canvas()
    _stat_badge(c, "#ffe27a", "#d88a12")
    c.add(_mark("M36,9 L18,35 H30 L26,55 L46,27 H34 Z", "#fff2a0"))
    return c.svg(STAT, STAT)


def stat_range():
    c = Canvas()
    _stat_badge(c, "#8ad0ff", "#2a6ab8")
    c.add(f'<circle cx="32" cy="31" r="16" fill="#ffffff" stroke="{INK}" stroke-width="3.5"/>')
    c.add(f'<circle cx="32" cy="31" r="9" fill="#ff5a3a" stroke="{INK}" stroke-width="3"/>')
    c.add(f'<circle cx="32" cy="31" r="3" fill="#ffffff" stroke="{INK}" stroke-width="2"/>')
    c.add(f'<path d="M32,9 V17 M32,45 V53 M10,31 H18 M46,31 H54" stroke="{INK}" stroke-width="4" stroke-linecap="round"/>')
    return c.svg(STAT, STAT)


def stat_critical():
    c = Canvas()
    _stat_badge(c, "#d8a0ff", "#7a2ab8")
    burst = " ".join(f"{f(x)},{f(y)}" for x, y in star_points(32, 31, 21, 10, 8, 22.5))
    c.add(f'<polygon points="{burst}" fill="#ffd84a" stroke="{INK}" stroke-width="3.5" stroke-linejoin="round"/>')
    inner = " ".join(f"{f(x)},{f(y)}" for x, y in star_points(32, 31, 10, 5, 4, 0))
    c.add(f'<polygon points="{inner}" fill="#ffffff" stroke="{INK}" stroke-width="2" stroke-linejoin="round"/>')
    return c.svg(STAT, STAT)


# ---------------------------------------------------------------- upgrade bar steps (22 x 30)

def step(on):
    c = Canvas()
    top, bottom = ("#b8f05a", "#4a9a1a") if on else ("#6a6258", "#3a342c")
    gid = "stepon" if on else "stepoff"
    c.defs[gid] = (f'<linearGradient id="{gid}" x1="0" y1="0" x2="0" y2="1">'
                   f'<stop offset="0" stop-color="{top}"/><stop offset="1" stop-color="{bottom}"/></linearGradient>')
    c.add(rimmed(c, 'rect x="3" y="2" width="16" height="24" rx="4"', f"url(#{gid})", rim=3, shadow=2))
    if on:
        c.add('<rect x="6" y="5" width="10" height="7" rx="2.5" fill="#ffffff" opacity="0.55"/>')
    return c.svg(22, 30)


# ---------------------------------------------------------------- frames and rows

def frame(w, h, inset_top, inset_bottom):
    """An olive board with riveted edges and a tan writing surface, the dialogs' look without the
    header; drawn 9-slice friendly (corners within 40 px)."""
    c = Canvas()
    c.defs["pframe"] = ('<linearGradient id="pframe" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="#9bb04a"/>'
                        '<stop offset="0.5" stop-color="#6f8530"/><stop offset="1" stop-color="#4a5c1e"/></linearGradient>')
    c.defs["pinset"] = (f'<linearGradient id="pinset" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="{inset_top}"/>'
                        f'<stop offset="1" stop-color="{inset_bottom}"/></linearGradient>')
    c.add(f'<rect x="7" y="10" width="{w - 10}" height="{h - 12}" rx="24" fill="{INK}" opacity=".4"/>')
    c.add(f'<rect x="4" y="4" width="{w - 10}" height="{h - 12}" rx="22" fill="url(#pframe)" stroke="{INK}" stroke-width="5"/>')
    c.add(f'<path d="M26,9 H{w - 32}" stroke="#d4e38a" stroke-width="3" stroke-linecap="round" opacity=".7"/>')
    c.add(f'<rect x="18" y="18" width="{w - 38}" height="{h - 40}" rx="14" fill="url(#pinset)" stroke="{INK}" stroke-width="4"/>')
    c.add(f'<rect x="26" y="26" width="{w - 54}" height="{h - 56}" rx="9" fill="none" stroke="#a08a52" '
          f'stroke-width="2" stroke-dasharray="8 6" opacity=".5"/>')
    for x, y in ((11, 11), (w - 17, 11), (11, h - 19), (w - 17, h - 19)):
        c.add(f'<circle cx="{x}" cy="{y}" r="3.6" fill="#c8d0d6" stroke="{INK}" stroke-width="1.4"/>')
    return c.svg(w, h)


def row():
    """One upgrade row: a darker tan strip with a soft rim."""
    c = Canvas()
    w, h = 600, 96
    c.defs["prow"] = ('<linearGradient id="prow" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="#d9c58c"/>'
                      '<stop offset="1" stop-color="#b89e5e"/></linearGradient>')
    c.add(rimmed(c, f'rect x="3" y="3" width="{w - 6}" height="{h - 10}" rx="16"', "url(#prow)", rim=3, shadow=3))
    c.add(f'<path d="M18,7 H{w - 18}" stroke="#fff3c8" stroke-width="2.5" stroke-linecap="round" opacity=".8"/>')
    return c.svg(w, h)


def select_ring():
    """The ring around the picked unit of the unit list."""
    c = Canvas()
    c.add('<rect x="5" y="5" width="102" height="102" rx="20" fill="none" stroke="#2b1d0e" stroke-width="9"/>')
    c.add('<rect x="5" y="5" width="102" height="102" rx="20" fill="none" stroke="#ffd24a" stroke-width="5"/>')
    c.add('<path d="M22,7 H90" stroke="#fff6c0" stroke-width="2" stroke-linecap="round"/>')
    return c.svg(112, 112)


def pictures():
    for eid in sorted(cast.ENEMIES):
        yield f"Characters/Enemies/Enemy_{eid}/Card", lambda eid=eid: enemy_card(eid)
        yield f"Characters/Enemies/Enemy_{eid}/Card_Lock", lambda eid=eid: enemy_card_locked(eid)
    yield "Characters/Enemies/Card_Lock_10", card_to_come
    for uid in sorted(cast.UNITS):
        yield f"Characters/Units/Unit_{uid}/Icon_Upgrade", lambda uid=uid: icons.unit_icon(uid)
    yield "Characters/Units/unit_lock", icons.lock_icon
    yield "UI/UnitStats/Damage", stat_damage
    yield "UI/UnitStats/Health", stat_health
    yield "UI/UnitStats/AttackSpeed", stat_attack_speed
    yield "UI/UnitStats/Range", stat_range
    yield "UI/UnitStats/Critical", stat_critical
    yield "UI/upgrade_progress_icon_enable", lambda: step(True)
    yield "UI/upgrade_progress_icon_disable", lambda: step(False)
    yield "UI/Panels/Board", lambda: frame(400, 400, "#e9ddb0", "#cbb67c")
    yield "UI/Panels/Board_Dark", lambda: frame(400, 400, "#5a4a30", "#3a2e1c")
    yield "UI/Panels/Row", row
    yield "UI/Panels/Select_Ring", select_ring
