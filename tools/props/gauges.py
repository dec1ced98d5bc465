"""A unit's overlay: the frame of its small bars and their fills (health, shots toward the
upgrade, reload, upgrade hold), the round alerts that ask for a reload or an upgrade, and the
marker drawn on a free lane position (white, so the game can tint it).

The fills are the frame's inside (BAR_W x BAR_H, the frame's border is BAR_RIM wide) and are cut
by the slider's horizontal fill amount."""

from common import INK, Canvas, f, gloss, rimmed

BAR_W, BAR_H, BAR_RIM = 60, 8, 3
FILLS = {"Health": "#6ad82a", "Shoot": "#ffc928", "Reload": "#4ab8f0", "Upgrade": "#b86af0"}


def bar_frame():
    c = Canvas()
    w, h = BAR_W + 2 * BAR_RIM, BAR_H + 2 * BAR_RIM
    c.add(f'<rect x="1" y="1" width="{w - 2}" height="{h - 2}" rx="{f((h - 2) / 2)}" fill="#3a2a1c" '
          f'stroke="{INK}" stroke-width="2"/>')
    c.add(f'<rect x="{BAR_RIM}" y="{BAR_RIM}" width="{BAR_W}" height="{BAR_H / 2}" rx="2" fill="#000000" opacity="0.3"/>')
    return c.svg(w, h)


def bar_fill(colour):
    c = Canvas()
    c.add(f'<rect width="{BAR_W}" height="{BAR_H}" rx="{BAR_H / 2}" fill="{c.grad(colour, 0.45, 0.3)}"/>')
    c.add(f'<rect x="2" y="1.2" width="{BAR_W - 4}" height="{f(BAR_H * 0.32)}" rx="1.3" fill="#ffffff" opacity="0.5"/>')
    return c.svg(BAR_W, BAR_H)


def _round_badge(c, top, bottom):
    gid = f"face{top.lstrip('#')}"
    c.defs.setdefault(gid, f'<linearGradient id="{gid}" x1="0" y1="0" x2="0" y2="1">'
                           f'<stop offset="0" stop-color="{top}"/><stop offset="1" stop-color="{bottom}"/></linearGradient>')
    return (rimmed(c, 'circle cx="28" cy="27" r="23"', f"url(#{gid})", rim=4, shadow=3)
            + f'<ellipse cx="28" cy="16" rx="15" ry="8" fill="{gloss(c)}"/>'
            + '<circle cx="17" cy="15" r="2.6" fill="#ffffff" opacity="0.85"/>')


def reload_alert():
    """An orange badge: a magazine inside a turning arrow."""
    c = Canvas()
    c.add(_round_badge(c, "#ffc45a", "#e8641a"))
    arrow = "M40,20 A14,14 0 1 0 42,31"
    c.add(f'<path d="{arrow}" fill="none" stroke="{INK}" stroke-width="7" stroke-linecap="round"/>'
          f'<path d="{arrow}" fill="none" stroke="#ffffff" stroke-width="3.4" stroke-linecap="round"/>')
    c.add(f'<polygon points="36,13 46,13 44,24" fill="#ffffff" stroke="{INK}" stroke-width="2.2" stroke-linejoin="round"/>')
    c.add(f'<path d="M23,18 H32 L33,36 H24 Z" fill="{c.grad("#5a5048", 0.3, 0.3)}" stroke="{INK}" stroke-width="2.4" '
          f'stroke-linejoin="round"/><rect x="25" y="14" width="6" height="5" rx="1" fill="#e8b040" stroke="{INK}" stroke-width="1.8"/>')
    return c.svg(56, 56)


def upgrade_alert():
    """A green badge with two white chevrons pointing up."""
    c = Canvas()
    c.add(_round_badge(c, "#c4ec5a", "#4f8a16"))
    for y in (20, 31):
        chev = f"M17,{y + 8} L28,{y - 2} L39,{y + 8}"
        c.add(f'<path d="{chev}" fill="none" stroke="{INK}" stroke-width="10" stroke-linecap="round" stroke-linejoin="round"/>'
              f'<path d="{chev}" fill="none" stroke="#ffffff" stroke-width="5" stroke-linecap="round" stroke-linejoin="round"/>')
    return c.svg(56, 56)


def position_marker():
    """A ring painted on the ground: a soft inner disc, a dashed rim and corner ticks."""
    c = Canvas()
    c.add('<ellipse cx="50" cy="23" rx="46" ry="19" fill="#ffffff" opacity="0.22"/>')
    c.add(f'<ellipse cx="50" cy="23" rx="44" ry="17" fill="none" stroke="{INK}" stroke-width="7" opacity="0.35"/>')
    c.add('<ellipse cx="50" cy="23" rx="44" ry="17" fill="none" stroke="#ffffff" stroke-width="4" '
          'stroke-dasharray="14 7" stroke-linecap="round"/>')
    c.add('<ellipse cx="50" cy="23" rx="30" ry="10" fill="#ffffff" opacity="0.3"/>')
    c.add(f'<path d="M50,14 V32 M38,23 H62" stroke="{INK}" stroke-width="6" stroke-linecap="round" opacity="0.35"/>'
          '<path d="M50,15 V31 M39,23 H61" stroke="#ffffff" stroke-width="3" stroke-linecap="round"/>')
    return c.svg(100, 46)


def pictures():
    yield "Battle/Bars/Frame", bar_frame
    for name, colour in FILLS.items():
        yield f"Battle/Bars/{name}", lambda colour=colour: bar_fill(colour)
    yield "Battle/Alerts/Reload", reload_alert
    yield "Battle/Alerts/Upgrade", upgrade_alert
    yield "Battle/UnitPosition/Position", position_marker
