"""Placement-card icons: each unit's idle pose framed head and weapon in a rounded badge, its
locked look (a dark silhouette behind a padlock), the generic lock icon, and the unlock card (the
whole soldier standing in a tall badge)."""

import re

from common import INK, Canvas, darken, f, gloss, lighten, rimmed  # first: puts tools/rig on the path

import cast  # noqa: E402
import generate as rig_frames  # noqa: E402
import poses  # noqa: E402

SIZE = 100
# The part of a 240 x 160 character frame the badge shows: head, chest and the held weapon.
CROP = (78, 30, 112, 112)
_INNER = re.compile(r"<svg[^>]*>(.*)</svg>", re.S)


def _character(uid):
    ch = cast.unit(uid, False)
    text = rig_frames._character_svg(ch, poses.unit_pose(ch, "Idle", 0, poses.UNIT_FRAMES["Idle"]), False)
    return ch, _INNER.search(text).group(1)


def _frame(inner, filter_id=None):
    x, y, w, h = CROP
    filt = f' filter="url(#{filter_id})"' if filter_id else ""
    return (f'<svg x="8" y="6" width="84" height="84" viewBox="{x} {y} {w} {h}" overflow="hidden">'
            f'<g{filt}>{inner}</g></svg>')


def _badge(c, top, bottom):
    gid = f"badge{top.lstrip('#')}{bottom.lstrip('#')}"
    c.defs.setdefault(gid, f'<linearGradient id="{gid}" x1="0" y1="0" x2="0" y2="1">'
                           f'<stop offset="0" stop-color="{top}"/><stop offset="1" stop-color="{bottom}"/></linearGradient>')
    rect = 'rect x="6" y="4" width="88" height="88" rx="16"'
    return rimmed(c, rect, f"url(#{gid})", rim=5, shadow=4)


def _badge_top(c):
    return (f'<rect x="12" y="9" width="76" height="30" rx="11" fill="{gloss(c)}" opacity="0.55"/>'
            f'<rect x="6" y="4" width="88" height="88" rx="16" fill="none" stroke="#ffffff" stroke-opacity="0.35" stroke-width="2"/>')


def padlock(cx, cy, s, body="#ffc928"):
    """A padlock centred at (cx, cy), s its body width."""
    w, h = s, s * 0.8
    x, y = cx - w / 2, cy - h / 2 + s * 0.18
    r = s * 0.3
    shackle = f"M{f(cx - r)},{f(y + 1)} V{f(y - r * 0.6)} A{f(r)},{f(r)} 0 0 1 {f(cx + r)},{f(y - r * 0.6)} V{f(y + 1)}"
    return (f'<path d="{shackle}" fill="none" stroke="{INK}" stroke-width="{f(s * 0.26)}" stroke-linecap="round"/>'
            f'<path d="{shackle}" fill="none" stroke="#d8dce0" stroke-width="{f(s * 0.12)}" stroke-linecap="round"/>'
            f'<rect x="{f(x)}" y="{f(y)}" width="{f(w)}" height="{f(h)}" rx="{f(s * 0.14)}" fill="{body}" '
            f'stroke="{INK}" stroke-width="{f(max(2.5, s * 0.08))}"/>'
            f'<rect x="{f(x + w * 0.1)}" y="{f(y + h * 0.1)}" width="{f(w * 0.8)}" height="{f(h * 0.3)}" rx="{f(s * 0.08)}" '
            f'fill="#ffffff" opacity="0.35"/>'
            f'<circle cx="{f(cx)}" cy="{f(y + h * 0.45)}" r="{f(s * 0.1)}" fill="{INK}"/>'
            f'<rect x="{f(cx - s * 0.045)}" y="{f(y + h * 0.45)}" width="{f(s * 0.09)}" height="{f(h * 0.32)}" fill="{INK}"/>')


def unit_icon(uid):
    ch, inner = _character(uid)
    c = Canvas()
    colour = ch["shirt"]
    c.add(_badge(c, lighten(colour, 0.55), darken(colour, 0.15)))
    c.add(f'<rect x="10" y="58" width="80" height="30" rx="12" fill="{darken(colour, 0.35)}" opacity="0.35"/>')
    c.add(_frame(inner))
    c.add(_badge_top(c))
    return c.svg(SIZE, SIZE)


def unit_icon_locked(uid):
    _, inner = _character(uid)
    c = Canvas()
    c.defs["silhouette"] = ('<filter id="silhouette"><feFlood flood-color="#2b1d0e" flood-opacity="0.75"/>'
                            '<feComposite in2="SourceAlpha" operator="in"/></filter>')
    c.add(_badge(c, "#9aa0a6", "#50565c"))
    c.add(_frame(inner, "silhouette"))
    c.add(_badge_top(c))
    c.add(padlock(50, 54, 34))
    return c.svg(SIZE, SIZE)


def lock_icon():
    c = Canvas()
    c.add(_badge(c, "#8a9096", "#3e444a"))
    c.add(_badge_top(c))
    c.add(padlock(50, 50, 44))
    return c.svg(SIZE, SIZE)


CARD_W, CARD_H = 180, 220
# The standing soldier of a 240 x 160 character frame, feet on its ground line (y 150).
CARD_CROP = (72, 48, 96, 108)


def unit_card(uid):
    ch, inner = _character(uid)
    c = Canvas()
    colour = ch["shirt"]
    gid = f"card{uid}"
    c.defs[gid] = (f'<linearGradient id="{gid}" x1="0" y1="0" x2="0" y2="1">'
                   f'<stop offset="0" stop-color="{lighten(colour, 0.6)}"/>'
                   f'<stop offset="1" stop-color="{darken(colour, 0.2)}"/></linearGradient>')
    c.add(rimmed(c, f'rect x="8" y="6" width="{CARD_W - 16}" height="{CARD_H - 18}" rx="22"',
                 f"url(#{gid})", rim=6, shadow=5))
    c.add(f'<ellipse cx="{CARD_W / 2}" cy="{CARD_H - 34}" rx="58" ry="12" fill="{INK}" opacity="0.25"/>')
    x, y, w, h = CARD_CROP
    c.add(f'<svg x="14" y="12" width="{CARD_W - 28}" height="{CARD_H - 30}" viewBox="{x} {y} {w} {h}" '
          f'preserveAspectRatio="xMidYMax meet" overflow="hidden"><g>{inner}</g></svg>')
    c.add(f'<rect x="16" y="12" width="{CARD_W - 32}" height="44" rx="16" fill="{gloss(c)}" opacity="0.45"/>')
    c.add(f'<rect x="8" y="6" width="{CARD_W - 16}" height="{CARD_H - 18}" rx="22" fill="none" '
          f'stroke="#ffffff" stroke-opacity="0.35" stroke-width="2"/>')
    return c.svg(CARD_W, CARD_H)


def pictures():
    for uid in sorted(cast.UNITS):
        yield f"Characters/Units/Unit_{uid}/Icon", lambda uid=uid: unit_icon(uid)
        yield f"Characters/Units/Unit_{uid}/IconLock", lambda uid=uid: unit_icon_locked(uid)
        yield f"Characters/Units/Unit_{uid}/Card", lambda uid=uid: unit_card(uid)
    yield "Characters/Units/UnitIconLock", lock_icon
