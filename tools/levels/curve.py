"""The designer's curve: every number the level document is grown from. Edit here, then run
generate.py; nothing else holds level design."""

LEVELS = 40
SEED = 1207  # lane choices and enemy order; the same seed always gives the same document

# Piecewise-linear curves over the level number: (level, value) control points.
# THREAT is the level's enemy budget in walkers: each kind costs COST of it (the jammers apart).
# Enemies' health grows by this factor per level in the game (EnemyDataController); THREAT counts
# hit points of level-1 walkers, so a later level holds fewer, tougher enemies for the same budget.
# Past level 34 the budget grows a little faster, so that each of the five waves holds an enemy.
ENEMY_HEALTH_GROWTH = 1.05
THREAT = [(1, 7), (2, 10), (3, 16), (5, 19), (8, 22), (12, 28), (20, 32), (30, 34), (34, 35.5),
          (40, 41)]
GOLD = [(1, 200), (8, 300), (20, 600), (40, 1400)]
ALLOWED_DEAD = [(1, 5), (8, 8), (20, 10), (40, 12)]
SEQUENCE_GAP = [(1, 6.0), (8, 3.6), (20, 3.0), (40, 2.6)]  # seconds between a wave's steps
GROUP = [(1, 1.0), (3, 1.4), (6, 1.8), (13, 2.2), (26, 2.8), (40, 3.2)]  # enemies per step

# Step curves: the value holds from its level on.
LANES = [(1, 3), (3, 4), (6, 5)]
POSITIONS = [(1, 6), (3, 7), (5, 8), (7, 9), (20, 10)]
# Later levels have more waves of fewer, tougher enemies: they last longer without coming denser.
WAVES = [(1, 2), (11, 3), (20, 4), (30, 5)]

# Seconds before the first step of the battle, and before the first step of every later wave
# (counted once the lanes are clear); longer in the later levels, whose battles grow longer by
# their breaks rather than by a denser crowd.
FIRST_STEP = [(1, 3.0), (20, 3.0), (40, 10.0)]
WAVE_BREAK = [(1, 2.0), (20, 3.0), (30, 6.0), (40, 18.0)]

# Each enemy kind debuts at a level and is featured there.
DEBUTS = {"01": 1, "02": 2, "03": 4, "04": 5, "05": 7, "06": 8, "07": 12, "09": 17}
# How often a kind appears once it has debuted, relative to the walker; it ramps up over a few
# levels after its debut. The jammer is counted apart (JAMMERS).
WEIGHT = {"01": 1.0, "02": 0.5, "03": 0.6, "04": 0.5, "05": 0.45, "06": 0.4, "07": 0.4}
RAMP_LEVELS = 4
# Walkers per enemy of the kind, from its health and what it does to the line.
COST = {"01": 1.0, "02": 0.8, "03": 1.3, "04": 2.5, "05": 1.6, "06": 1.4, "07": 1.8}
WALKER_FADE = [(1, 1.0), (10, 0.7), (25, 0.45), (40, 0.3)]  # the walker's own weight

# Each unit unlock level features the enemies that unit answers:
#   01 rifle: walkers; 02 flamethrower (tough, close in, never reloads): runners' rush;
#   03 SMG (fast fire): the frostbitten, whom the freeze circle cannot stop; 04 rocket: brutes;
#   05 magnum (230 reach): rock throwers, outranged from 200; 06 shotgun (680 health): bloaters'
#   blasts; 07 sniper (280 reach): bombers killed far off, and the jammer standing mid-field;
#   08 machine gun: brutes behind a runners' rush.
ANSWERS = {"01": ["01"], "02": ["02"], "03": ["03"], "04": ["04"], "05": ["05"], "06": ["06"],
           "07": ["07", "09"], "08": ["02", "04"]}
# Featured and debuting kinds take these shares of the budget first, then join the others in
# sharing the rest by weight.
FEATURED_SHARE = 0.5  # split among the level's featured kinds
DEBUT_SHARE = 0.25  # for the new kind

# Jammers: one on their debut and on the sniper's level; none in the other normal levels.
JAMMERS_FEATURED = 1
JAMMERS_AFTER = [(17, 0)]

# The hard variant of a level: the normal level's own steps, quicker, with more and tougher
# enemies joining them; same field, less gold, fewer losses allowed.
HARD = {
    "threat": 2.0, "extra_threat": 10,
    "walker_weight": 0.6,  # walkers give way to the tougher kinds
    "gap": 0.8, "min_gap": 2.0,
    # Seven tenths of the gold, as a curve over the level. Level 2 hands out the mine, with which
    # the bot holds any crowd of the first kinds without a loss, and the bot met level 32's hard
    # crowd without a loss too: both hard variants open with less gold instead.
    "gold": [(1, 0.7), (2, 0.33), (3, 0.7), (31, 0.7), (32, 0.4), (33, 0.7)],
    "allowed_dead": 0.6, "min_allowed_dead": 2,
    "jammers": 1,
    "early_kinds": 2,  # meets the kinds that debut up to this many levels later
}
