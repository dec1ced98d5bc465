"""Small SVG writing helpers shared by the rig: colours, gradients, outlined strokes."""

import math

INK = "#2b1d0e"  # the outline colour of all the game's art
OUTLINE = 3.0


def _rgb(c):
    c = c.lstrip("#")
    return [int(c[i:i + 2], 16) for i in (0, 2, 4)]


def mix(a, b, t):
    pa, pb = _rgb(a), _rgb(b)
    return "#" + "".join(f"{round(x + (y - x) * t):02x}" for x, y in zip(pa, pb))


def lighten(c, t):
    return mix(c, "#ffffff", t)


def darken(c, t):
    return mix(c, "#000000", t)


def f(x):
    """A number as short SVG text."""
    s = f"{x:.2f}".rstrip("0").rstrip(".")
    return "0" if s in ("-0", "") else s


def pts(points):
    return " ".join(f"{f(x)},{f(y)}" for x, y in points)


class Canvas:
    """Collects the elements and gradients of one picture."""

    def __init__(self):
        self.defs = {}
        self.body = []

    def add(self, element):
        self.body.append(element)

    def grad(self, colour, light=0.3, dark=0.3):
        """A vertical light-to-dark gradient of a colour (bounding-box units)."""
        return self._define(
            f"g{colour.lstrip('#')}{int(light * 100)}{int(dark * 100)}",
            '<linearGradient id="{}" x1="0" y1="0" x2="0" y2="1">'
            f'<stop offset="0" stop-color="{lighten(colour, light)}"/>'
            f'<stop offset="0.55" stop-color="{colour}"/>'
            f'<stop offset="1" stop-color="{darken(colour, dark)}"/></linearGradient>')

    def radial(self, inner, outer, opacity_outer=0.0):
        return self._define(
            f"r{inner.lstrip('#')}{outer.lstrip('#')}{int(opacity_outer * 100)}",
            '<radialGradient id="{}" cx="0.5" cy="0.5" r="0.5">'
            f'<stop offset="0" stop-color="{inner}"/>'
            f'<stop offset="0.45" stop-color="{inner}" stop-opacity="0.9"/>'
            f'<stop offset="1" stop-color="{outer}" stop-opacity="{f(opacity_outer)}"/></radialGradient>')

    def _define(self, gid, template):
        """A paint server named by its content, defined once per picture."""
        self.defs.setdefault(gid, template.replace("{}", gid, 1))
        return f"url(#{gid})"

    def svg(self, width, height):
        defs = "".join(self.defs[k] for k in sorted(self.defs))
        return (f'<svg xmlns="http://www.w3.org/2000/svg" width="{width}" height="{height}" '
                f'viewBox="0 0 {width} {height}">\n<defs>{defs}</defs>\n'
                + "\n".join(self.body) + "\n</svg>\n")


def stroke_line(points, width, colour, outline=OUTLINE):
    """A limb: a round-capped polyline with a dark rim."""
    p = pts(points)
    return (f'<polyline points="{p}" fill="none" stroke="{INK}" stroke-width="{f(width + 2 * outline)}" '
            f'stroke-linecap="round" stroke-linejoin="round"/>'
            f'<polyline points="{p}" fill="none" stroke="{colour}" stroke-width="{f(width)}" '
            f'stroke-linecap="round" stroke-linejoin="round"/>'
            f'<polyline points="{p}" fill="none" stroke="{lighten(colour, 0.25)}" '
            f'stroke-width="{f(width * 0.3)}" stroke-linecap="round" stroke-linejoin="round" '
            f'opacity="0.5" transform="translate({f(-width * 0.15)},{f(-width * 0.15)})"/>')


def shape(tag, fill, outline=OUTLINE, extra=""):
    """An element with the dark rim: tag holds the element name and its geometry attributes."""
    return f'<{tag} fill="{fill}" stroke="{INK}" stroke-width="{f(outline)}" stroke-linejoin="round" {extra}/>'


def group(elements, transform):
    return f'<g transform="{transform}">' + "".join(elements) + "</g>"


def polar(origin, angle_deg, length):
    """The point at a length from origin; angle 0 points down, positive turns toward +x."""
    a = math.radians(angle_deg)
    return (origin[0] + length * math.sin(a), origin[1] + length * math.cos(a))


def two_bone(start, target, a, b, bend=1.0):
    """The middle joint of a two-bone limb reaching from start to target (bend sign picks the side)."""
    dx, dy = target[0] - start[0], target[1] - start[1]
    d = max(1e-6, min(math.hypot(dx, dy), (a + b) * 0.999))
    base = math.atan2(dy, dx)
    cos_alpha = max(-1.0, min(1.0, (a * a + d * d - b * b) / (2 * a * d)))
    alpha = math.acos(cos_alpha) * bend
    return (start[0] + a * math.cos(base + alpha), start[1] + a * math.sin(base + alpha))


def rotate(point, angle_deg, pivot=(0.0, 0.0)):
    """Turns a point about a pivot by an SVG rotation (positive is clockwise on screen)."""
    a = math.radians(angle_deg)
    x, y = point[0] - pivot[0], point[1] - pivot[1]
    return (pivot[0] + x * math.cos(a) - y * math.sin(a), pivot[1] + x * math.sin(a) + y * math.cos(a))
