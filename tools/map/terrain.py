"""The level map's picture: four biomes side by side (grassland, desert, snow, night city, where
the battlefields change), a winding road with a stone pad at each of the forty slots, a river and
its bridge, the camp where the road starts and the zombies' lair where it ends. Drawn once in map
coordinates and cut into TILES tiles (Textures/UI/Menu/Map/Tile_1..4), each TILE_STEP wide plus a
small overlap."""
import math
import random

import deco
from layout import (CORE_HALF_HEIGHT, CORE_LEFT, CORE_RIGHT, MAP_HALF_HEIGHT, MAP_LEFT, MAP_RIGHT, TILE_OVERLAP,
                    TILE_STEP, TILES, biome_edges, road_points, road_y, slots)
from svg import INK, document, f, hgrad

W = MAP_RIGHT - MAP_LEFT
H = 2 * MAP_HALF_HEIGHT


GROUND = {"grass": "#8cb048", "desert": "#e0c27e", "snow": "#e6eef2", "city": "#5d6168"}
GROUND_DARK = {"grass": "#6f9a36", "desert": "#c9a45e", "snow": "#c9d8e0", "city": "#474b52"}
ROAD = {"grass": "#c9a46a", "desert": "#b98f55", "snow": "#b9c4cc", "city": "#3a3d44"}
ROAD_LINE = {"grass": "#e6cf9a", "desert": "#e2c68c", "snow": "#ffffff", "city": "#e8d36a"}


def _river_x():
    """Half-way between levels 8 and 9, so the bridge sits between their pads."""
    s = slots()
    return (s[7][0] + s[8][0]) / 2


RIVER_X = _river_x()


def sx(x):
    return x - MAP_LEFT


def sy(y):
    return MAP_HALF_HEIGHT - y


def biome_at(x):
    name = "grass"
    for edge, b in biome_edges():
        if x >= edge:
            name = b
    return name


def _band_stops(palette, blend=70.0):
    """Gradient stops over the whole map width changing colour at each biome edge."""
    stops = [(0.0, palette["grass"])]
    for edge, b in biome_edges():
        prev = stops[-1][1]
        stops.append(((sx(edge) - blend) / W, prev))
        stops.append(((sx(edge) + blend) / W, palette[b]))
    stops.append((1.0, stops[-1][1]))
    return stops


def _road_path():
    pts = road_points()
    return "M" + " L".join(f"{f(sx(x))},{f(sy(y))}" for x, y in pts)


def _river_path(offset=0.0):
    pts, y = [], -MAP_HALF_HEIGHT - 20
    while y <= MAP_HALF_HEIGHT + 20:
        x = RIVER_X + 26 * math.sin(y / 70.0) + offset
        pts.append(f"{f(sx(x))},{f(sy(y))}")
        y += 10
    return "M" + " L".join(pts)


def _bridge():
    y = road_y(RIVER_X)
    slope = (road_y(RIVER_X + 5) - road_y(RIVER_X - 5)) / 10.0
    angle = -math.degrees(math.atan(slope))
    cx, cy = sx(RIVER_X), sy(y)
    out = [f'<g transform="translate({f(cx)},{f(cy)}) rotate({f(angle)})">',
           f'<rect x="-44" y="-27" width="88" height="54" rx="4" fill="{INK}" opacity=".35" transform="translate(0,5)"/>']
    for i in range(6):
        px = -39 + i * 13
        out.append(f'<rect x="{px}" y="-24" width="12" height="48" rx="2" fill="#b07a3c" stroke="{INK}" stroke-width="2.5"/>')
    for ry in (-27, 21):
        out.append(f'<rect x="-46" y="{ry}" width="92" height="7" rx="3" fill="#8a5a28" stroke="{INK}" stroke-width="2.5"/>')
    out.append("</g>")
    return "".join(out)


def _pad(x, y):
    """The stone pad of a slot, seen where a locked level's button is hidden."""
    cx, cy = sx(x), sy(y)
    return (f'<ellipse cx="{f(cx)}" cy="{f(cy + 6)}" rx="30" ry="26" fill="{INK}" opacity=".3"/>'
            f'<ellipse cx="{f(cx)}" cy="{f(cy)}" rx="30" ry="26" fill="#8d8f86" stroke="{INK}" stroke-width="3.5"/>'
            f'<ellipse cx="{f(cx)}" cy="{f(cy - 3)}" rx="22" ry="17" fill="#a9aba0"/>'
            f'<ellipse cx="{f(cx - 8)}" cy="{f(cy - 9)}" rx="8" ry="4" fill="#ffffff" opacity=".35"/>')


def _clear_of_road(x, y, margin):
    for sxp, syp in slots():
        if math.hypot(x - sxp, y - syp) < margin + 20:
            return False
    for dx in range(-60, 61, 15):
        if abs(road_y(x + dx) - y) < margin and abs(dx) < margin:
            return False
    return abs(x - RIVER_X) > 60


def _scatter_in(rng, x0, x1, y0, y1, per_column):
    """(x, y, svg) of decorations scattered over a region, in columns 55 .. 80 px apart."""
    items = []
    x = x0 + 20
    while x < x1 - 10:
        b = biome_at(x)
        for _ in range(per_column):
            y = rng.uniform(y0, y1)
            px = x + rng.uniform(-30, 30)
            kind = deco.pick(b, rng)
            rise = deco.HEIGHT.get(kind, 20)
            margin = deco.MARGIN.get(kind, 50)
            clear = all(_clear_of_road(px, y + dy, margin) for dy in range(0, rise + 1, 20))
            if clear and x0 + 20 < px < x1 - 20:
                items.append((px, y, deco.draw(kind, sx(px), sy(y), rng)))
        x += rng.uniform(55, 80)
    return items


def _scatter(rng):
    """(x, y, svg) of every decoration, to be drawn from the back (top of the map) forward. The core
    (what a 16:9 screen shows) comes first from `rng`; the land around it, seen on wider and taller
    screens, from a generator of its own, so extending it leaves the core as it was."""
    items = _scatter_in(rng, CORE_LEFT, CORE_RIGHT, -CORE_HALF_HEIGHT + 30, CORE_HALF_HEIGHT - 10, 5)
    for x, y, kind in [(-560, 60, "camp"), (-545, -150, "tent"), (2805, 150, "lair")]:
        items.append((x, y, deco.draw(kind, sx(x), sy(y), rng)))
    around = random.Random(41)
    for x0, x1, y0, y1, n in [(MAP_LEFT, MAP_RIGHT, CORE_HALF_HEIGHT + 10, MAP_HALF_HEIGHT - 10, 2),
                              (MAP_LEFT, MAP_RIGHT, -MAP_HALF_HEIGHT + 30, -CORE_HALF_HEIGHT + 10, 2),
                              (MAP_LEFT, CORE_LEFT + 20, -CORE_HALF_HEIGHT, CORE_HALF_HEIGHT, 5),
                              (CORE_RIGHT - 20, MAP_RIGHT, -CORE_HALF_HEIGHT, CORE_HALF_HEIGHT, 5)]:
        items += _scatter_in(around, x0, x1, y0, y1, n)
    items.sort(key=lambda it: -it[1])
    return items


def _ground_texture(rng, count=260, outside_core=False):
    out = []
    while len(out) < count:
        if outside_core:
            x = rng.uniform(MAP_LEFT, MAP_RIGHT)
            y = rng.uniform(-MAP_HALF_HEIGHT, MAP_HALF_HEIGHT)
            if CORE_LEFT < x < CORE_RIGHT and abs(y) < CORE_HALF_HEIGHT:
                continue
        else:
            x = rng.uniform(CORE_LEFT, CORE_RIGHT)
            y = rng.uniform(-CORE_HALF_HEIGHT, CORE_HALF_HEIGHT)
        b = biome_at(x)
        r = rng.uniform(30, 90)
        colour = GROUND_DARK[b] if rng.random() < 0.6 else "#ffffff"
        op = 0.35 if colour != "#ffffff" else 0.12
        out.append((x, f'<ellipse cx="{f(sx(x))}" cy="{f(sy(y))}" rx="{f(r)}" ry="{f(r * 0.42)}" '
                       f'fill="{colour}" opacity="{op}"/>'))
    return out


def full_map():
    """(defs, [(x or None, svg)]) of the whole map; x places an element for the tile cut."""
    rng = random.Random(40)
    defs = [hgrad("ground", _band_stops(GROUND), 0, W), hgrad("road", _band_stops(ROAD), 0, W),
            hgrad("roadline", _band_stops(ROAD_LINE), 0, W)]
    parts = [(None, f'<rect x="-10" y="-10" width="{W + 20}" height="{H + 20}" fill="url(#ground)"/>')]
    parts += _ground_texture(rng)
    parts += _ground_texture(random.Random(42), 250, outside_core=True)
    river = _river_path()
    parts.append((RIVER_X, f'<path d="{river}" fill="none" stroke="{INK}" stroke-width="64"/>'
                           f'<path d="{river}" fill="none" stroke="#4aa3d8" stroke-width="56"/>'
                           f'<path d="{_river_path(-8)}" fill="none" stroke="#8fd0f0" stroke-width="6" '
                           f'stroke-dasharray="30 40" opacity=".8"/>'))
    road = _road_path()
    parts.append((None, f'<path d="{road}" fill="none" stroke="{INK}" stroke-width="50" opacity=".3" '
                        f'transform="translate(0,6)" stroke-linejoin="round"/>'
                        f'<path d="{road}" fill="none" stroke="{INK}" stroke-width="50" stroke-linejoin="round"/>'
                        f'<path d="{road}" fill="none" stroke="url(#road)" stroke-width="42" stroke-linejoin="round"/>'
                        f'<path d="{road}" fill="none" stroke="url(#roadline)" stroke-width="4" '
                        f'stroke-dasharray="14 20" opacity=".7"/>'))
    parts.append((RIVER_X, _bridge()))
    for x, y in slots():
        parts.append((x, _pad(x, y)))
    parts += [(x, svg) for x, y, svg in _scatter(rng)]
    return defs, parts


def tiles():
    defs, parts = full_map()
    out = []
    for i in range(TILES):
        x0 = MAP_LEFT + i * TILE_STEP
        x1 = x0 + TILE_STEP + TILE_OVERLAP
        body = [svg for x, svg in parts if x is None or x0 - 160 <= x <= x1 + 160]
        w = TILE_STEP + TILE_OVERLAP
        view = f"{f(sx(x0))} 0 {w} {H}"
        out.append((f"UI/Menu/Map/Tile_{i + 1}.svg", document(w, H, defs, body, view)))
    return out
