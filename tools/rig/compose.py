"""Places whole SVG pictures side by side in one SVG, so rsvg-convert draws atlases and sheets
in one run. Pictures keep their own gradient definitions; the generator names a gradient by its
content, so a repeated name always means the same gradient."""

import re

_ROOT = re.compile(r"<svg[^>]*>(.*)</svg>", re.S)
_SIZE = re.compile(r'<svg[^>]*width="([\d.]+)" height="([\d.]+)"')


def size(svg_text):
    m = _SIZE.search(svg_text)
    return round(float(m.group(1))), round(float(m.group(2)))


def nested(svg_text, x, y):
    """The picture as an element drawn with its top left corner at (x, y)."""
    w, h = size(svg_text)
    inner = _ROOT.search(svg_text).group(1)
    return (f'<svg x="{x:g}" y="{y:g}" width="{w:g}" height="{h:g}" viewBox="0 0 {w:g} {h:g}" '
            f'overflow="hidden">{inner}</svg>')


def document(width, height, elements, background=None):
    bg = f'<rect width="{width}" height="{height}" fill="{background}"/>' if background else ""
    return (f'<svg xmlns="http://www.w3.org/2000/svg" width="{width}" height="{height}" '
            f'viewBox="0 0 {width} {height}">{bg}' + "".join(elements) + "</svg>\n")


def shelf_pack(sizes, max_width):
    """Positions for boxes of the given sizes in rows no wider than max_width; returns the
    positions (in the order given) and the total width and height."""
    order = sorted(range(len(sizes)), key=lambda i: (-sizes[i][1], i))
    pos = [None] * len(sizes)
    x = y = row_h = width = 0
    for i in order:
        w, h = sizes[i]
        if x + w > max_width and x > 0:
            y += row_h
            x = row_h = 0
        pos[i] = (x, y)
        x += w
        row_h = max(row_h, h)
        width = max(width, x)
    return pos, int(width), int(y + row_h)
