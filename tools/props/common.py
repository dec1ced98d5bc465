"""Shared pieces of the battle props: the rig's SVG helpers plus the interface art's badge look
(a dark rim, a drop shadow below, a gloss band and a white glint on top)."""

import os
import sys

_RIG = os.path.join(os.path.dirname(os.path.dirname(os.path.abspath(__file__))), "rig")
if _RIG not in sys.path:
    sys.path.insert(0, _RIG)

from svg import INK, Canvas, darken, f, lighten, mix, pts  # noqa: E402,F401

GLOSS = ('<linearGradient id="gloss" x1="0" y1="0" x2="0" y2="1">'
         '<stop offset="0" stop-color="#ffffff" stop-opacity="0.6"/>'
         '<stop offset="1" stop-color="#ffffff" stop-opacity="0.05"/></linearGradient>')


def gloss(c):
    c.defs.setdefault("gloss", GLOSS)
    return "url(#gloss)"


def horizontal(c, a, b):
    """A left-to-right gradient from colour a to colour b (bounding-box units)."""
    gid = f"h{a.lstrip('#')}{b.lstrip('#')}"
    c.defs.setdefault(gid, f'<linearGradient id="{gid}" x1="0" y1="0" x2="1" y2="0">'
                           f'<stop offset="0" stop-color="{a}"/><stop offset="1" stop-color="{b}"/></linearGradient>')
    return f"url(#{gid})"


def glow(c, colour):
    """A soft round halo of a colour, opaque in the middle."""
    gid = f"glow{colour.lstrip('#')}"
    c.defs.setdefault(gid, f'<radialGradient id="{gid}" cx="0.5" cy="0.5" r="0.5">'
                           f'<stop offset="0" stop-color="{colour}" stop-opacity="0.9"/>'
                           f'<stop offset="0.5" stop-color="{colour}" stop-opacity="0.45"/>'
                           f'<stop offset="1" stop-color="{colour}" stop-opacity="0"/></radialGradient>')
    return f"url(#{gid})"


def rimmed(c, element, fill, rim=4.0, shadow=3.0):
    """An element drawn as the interface draws its badges: shadow, dark rim, then the fill.
    element is the tag and geometry, e.g. 'circle cx="10" cy="10" r="8"'."""
    out = []
    if shadow:
        out.append(f'<{element} transform="translate(0,{f(shadow)})" fill="{INK}" stroke="{INK}" '
                   f'stroke-width="{f(rim)}" stroke-linejoin="round" opacity="0.35"/>')
    out.append(f'<{element} fill="{fill}" stroke="{INK}" stroke-width="{f(rim)}" stroke-linejoin="round"/>')
    return "".join(out)


def star_points(cx, cy, outer, inner, n, turn=0.0):
    import math
    out = []
    for k in range(2 * n):
        r = outer if k % 2 == 0 else inner
        a = math.radians(turn + k * 180.0 / n)
        out.append((cx + r * math.sin(a), cy - r * math.cos(a)))
    return out
