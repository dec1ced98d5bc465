"""Small SVG helpers shared by the map's pictures (the interface art's look: dark #2b1d0e rims,
a soft drop shadow, top-lit gradients, a gloss band and a white glint)."""

INK = "#2b1d0e"


def f(v):
    """A number as short text: integers without decimals, others to two places."""
    r = round(v, 2)
    return str(int(r)) if r == int(r) else f"{r:.2f}".rstrip("0")


def vgrad(gid, stops, units=None, y1=0, y2=1):
    extra = f' gradientUnits="{units}"' if units else ""
    s = "".join(f'<stop offset="{o}" stop-color="{c}"/>' for o, c in stops)
    return f'<linearGradient id="{gid}" x1="0" y1="{y1}" x2="0" y2="{y2}"{extra}>{s}</linearGradient>'


def hgrad(gid, stops, x1, x2):
    """A left-to-right gradient in user space from x1 to x2; stops are (offset, colour)."""
    s = "".join(f'<stop offset="{f(o)}" stop-color="{c}"/>' for o, c in stops)
    return (f'<linearGradient id="{gid}" x1="{f(x1)}" y1="0" x2="{f(x2)}" y2="0" '
            f'gradientUnits="userSpaceOnUse">{s}</linearGradient>')


GLOSS = vgrad("gloss", [(0, "#ffffff"), (1, "#ffffff")]).replace(
    '<stop offset="0" stop-color="#ffffff"/>', '<stop offset="0" stop-color="#ffffff" stop-opacity="0.6"/>').replace(
    '<stop offset="1" stop-color="#ffffff"/>', '<stop offset="1" stop-color="#ffffff" stop-opacity="0.05"/>')


def document(width, height, defs, body, view_box=None):
    vb = view_box or f"0 0 {f(width)} {f(height)}"
    return (f'<svg xmlns="http://www.w3.org/2000/svg" xmlns:xlink="http://www.w3.org/1999/xlink" '
            f'width="{f(width)}" height="{f(height)}" viewBox="{vb}">\n<defs>\n{"".join(defs)}\n</defs>\n'
            + "\n".join(body) + "\n</svg>\n")


def star_points(cx, cy, outer, inner, n=5):
    import math
    out = []
    for k in range(2 * n):
        r = outer if k % 2 == 0 else inner
        a = math.radians(k * 180.0 / n)
        out.append(f"{f(cx + r * math.sin(a))},{f(cy - r * math.cos(a))}")
    return " ".join(out)
