"""The level map's geometry: the road the levels sit on and the forty slots along it.

Map coordinates are the map content's own (design px, y up, origin where the content's position
is measured). The scroll view is centred on its origin and shows 1280 px on a 16:9 screen, up to
1680 x 960 on wider or taller ones; the content moves between x -54 (level 1 at the left) and
x -2229 (level 40 at the right). The core of the map, x -600 .. 2880 and 540 px tall, is what a
16:9 screen shows at the two ends, and the slots keep about 90 px from its edges; the drawn map
reaches 200 px further on either side and 960 px in height, so a 21:9 or a 4:3 screen sees more
land at the ends and above and below the road, not the menu's backdrop.
"""
import math

LEVELS = 40
CORE_LEFT, CORE_RIGHT = -600, 2880
CORE_HALF_HEIGHT = 270
MAP_LEFT, MAP_RIGHT = CORE_LEFT - 200, CORE_RIGHT + 200
MAP_HALF_HEIGHT = 480  # the map is 960 px tall, centred on y 0
FIRST_X, LAST_X = -500, 2780
TILES = 4
TILE_STEP = (MAP_RIGHT - MAP_LEFT) // TILES  # 970
TILE_OVERLAP = 2  # tiles overlap so no seam shows at fractional scales

# Where the battlefields change (the same ranges as the battle backdrops): first level of each.
BIOMES = [(1, "grass"), (16, "desert"), (30, "snow"), (35, "city")]


def road_y(x):
    """Height of the road's centre line at x: a winding road, never steeper than about 40 deg."""
    return (112 * math.sin((x + 420) / 255.0) + 38 * math.sin((x + 90) / 93.0)
            + 12 * math.sin(x / 41.0) - 10)


def _samples(x0, x1, step=2.0):
    pts, x = [], x0
    while x <= x1:
        pts.append((x, road_y(x)))
        x += step
    return pts


def road_points():
    """The road's centre line from edge to edge of the map."""
    return _samples(MAP_LEFT - 40, MAP_RIGHT + 40)


def slots():
    """The forty slot centres (x, y), evenly spaced along the road from FIRST_X to LAST_X."""
    pts = _samples(FIRST_X, LAST_X, 0.5)
    arc = [0.0]
    for (ax, ay), (bx, by) in zip(pts, pts[1:]):
        arc.append(arc[-1] + math.hypot(bx - ax, by - ay))
    out, j = [], 0
    for i in range(LEVELS):
        target = arc[-1] * i / (LEVELS - 1)
        while j < len(arc) - 1 and arc[j + 1] < target:
            j += 1
        x, y = pts[j]
        out.append((round(x), round(y)))
    return out


def biome_of_level(level):
    name = BIOMES[0][1]
    for first, b in BIOMES:
        if level >= first:
            name = b
    return name


def biome_edges():
    """x where each biome after the first begins: half-way between its first slot and the one before."""
    s = slots()
    return [((s[first - 2][0] + s[first - 1][0]) / 2, name) for first, name in BIOMES[1:]]
