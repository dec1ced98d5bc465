"""The sixteen characters: body proportions, colours, gear and weapon of each."""

SOLDIER = dict(kind="soldier", thigh=19, shin=19, foot=6, foot_len=11, leg_w=11, torso_w=27, torso_h=33,
               head_r=16, upper_arm=16, fore_arm=15, arm_w=8.5, skin="#f2c08a", belt="#4a3320",
               boots="#3a2a1e", grip=(9, 7))

ZOMBIE = dict(kind="zombie", thigh=19, shin=18, foot=6, foot_len=10, leg_w=10, torso_w=25, torso_h=32,
              head_r=15.5, upper_arm=16, fore_arm=15, arm_w=7.5, boots="#3a3028", torn=True,
              torn_leg=True, head_x=4)


def _unit(**kw):
    return dict(SOLDIER, **kw)


def _zombie(**kw):
    return dict(ZOMBIE, **kw)


# Each unit: its normal look and the colours its upgraded skin changes.
UNITS = {
    "01": (_unit(weapon="rifle", shirt="#6d8a34", pants="#4f6626", hat="helmet", hat_colour="#5e7a2a",
                 gear=["vest"], vest_colour="#5a6a2c"),
           dict(shirt="#3f6a8a", pants="#2e4a60", hat_colour="#35566e", vest_colour="#2a3e52")),
    "02": (_unit(weapon="flamethrower", shirt="#b0522a", pants="#6a3a22", hat="gasmask", hat_colour="#6a5a4a",
                 gear=["tank"], glove="#3a3a3a", torso_w=29),
           dict(shirt="#3a3a3a", pants="#2a2a2a", hat_colour="#4a2a2a")),
    "03": (_unit(weapon="smg", shirt="#3a5a8a", pants="#2a3a5a", hat="cap", hat_colour="#2a3a6a",
                 gear=["vest"], vest_colour="#4a4a5a", grip=(11, 7)),
           dict(shirt="#5a3a7a", pants="#3a2a4a", hat_colour="#4a2a6a", vest_colour="#2a2a3a")),
    "04": (_unit(weapon="rocket", shirt="#6a7078", pants="#4a5058", hat="helmet", hat_colour="#7a8048", goggles=True,
                 gear=["backpack"], torso_w=30, grip=(10, 6), weapon_scale=1.1),
           dict(shirt="#7a2a2a", pants="#4a2020", hat_colour="#5a2a2a")),
    # A gunslinger with a heavy revolver held out in both hands.
    "05": (_unit(weapon="magnum", shirt="#c9a870", pants="#6a5434", hat="bandana", hat_colour="#c8302a",
                 beard="#6a3a1a", gear=["ammo_belt"], grip=(20, 1)),
           dict(shirt="#8a3a2a", pants="#4a2a20", hat_colour="#1a1a1a")),
    "06": (_unit(weapon="shotgun", shirt="#7a5a3a", pants="#4a4a30", hat="beret", hat_colour="#8a2020",
                 skin="#b07848", gear=["vest"], vest_colour="#5a4a2a", torso_w=31, torso_h=34, leg_w=12,
                 arm_w=9.5, belly=2, weapon_scale=1.1),
           dict(shirt="#2a2a30", pants="#1e1e24", hat_colour="#1a1a1a", vest_colour="#3a3a44")),
    "07": (_unit(weapon="sniper", shirt="#4a5a2a", pants="#3a4624", hat="boonie", hat_colour="#6a7a3a",
                 skin="#d8a070", grip=(8, 6)),
           dict(shirt="#2a3a2a", pants="#222c20", hat_colour="#3a4a30")),
    # The heavy: a big bare-armed gunner with a belt-fed machine gun.
    "08": (_unit(weapon="machine_gun", shirt="#5a6048", pants="#3a3a2e", skin="#e0a878", sleeve="#e0a878",
                 beard="#2a1a10", hat="hair", hat_colour="#2a1a10", gear=["ammo_belt"], torso_w=35, torso_h=36,
                 head_r=16.5, leg_w=13, arm_w=10.5, belly=4, grip=(9, 9), weapon_scale=1.25),
           dict(shirt="#2a2a30", pants="#1e1e24", sleeve="#e0a878")),
}

ENEMIES = {
    # A plain walker: green skin, a torn blue shirt.
    "01": _zombie(skin="#8cb85a", shirt="#4a6a9a", pants="#5a4632", hat="hair", hat_colour="#3a2a1a"),
    # A lean, fast one in a torn orange hoodie.
    "02": _zombie(skin="#a8a0b8", shirt="#d8782a", pants="#3a3a48", hat="hood", hat_colour="#c8682a",
                  torso_w=22, leg_w=9, arm_w=7, eye="#ff5a3a", sleeve_len=1.0, stride=30, lean=24),
    # Burning: charred skin with glowing cracks, flames for hair; the cold cannot touch it.
    "03": _zombie(skin="#6a4a3e", shirt="#2a2020", pants="#2a221e", hat="flames", gear=["lava"],
                  eye="#ffb020", sleeve_len=0.3),
    # A brute: big, pale, in a bloodied vest top.
    "04": _zombie(skin="#b8c878", shirt="#e8e0d0", pants="#3a4a6a", torso_w=36, torso_h=36, head_r=15,
                  leg_w=14, arm_w=11.5, upper_arm=18, fore_arm=17, belly=6, sleeve_len=0.0, thigh=20, shin=19,
                  stride=16, lean=8),
    # A hunched giant that throws rocks.
    "05": _zombie(skin="#9a8a6a", shirt="#6a4a2a", pants="#4a3a2a", hat="hair", hat_colour="#2a2a2a",
                  torso_w=34, torso_h=38, head_r=14, leg_w=14, arm_w=12, upper_arm=20, fore_arm=19,
                  gear=["hunch"], carries_rock=True, sleeve_len=0.0, thigh=20, shin=19, stride=15, lean=10),
    # A bomber with a dynamite vest: blows up when it reaches a soldier.
    "06": _zombie(skin="#8aa860", shirt="#5a5a4a", pants="#4a3e30", hat="hardhat", hat_colour="#e8b020",
                  gear=["dynamite"]),
    # A bloated one in a torn hazard suit with a bomb barrel on its back: it blows up after it falls.
    "07": _zombie(skin="#9ad04a", shirt="#e8c830", pants="#c8a820", torso_w=32, belly=7, eye="#ff3a2a",
                  gear=["bomb_pack", "bloat", "stripes"], sleeve_len=0.8),
    # A jammer: a zombie signaller whose radio pack blocks the soldiers' call for help.
    "09": _zombie(skin="#7ab0a0", shirt="#4a5a4a", pants="#3a4236", hat="helmet", hat_colour="#4a5a3a",
                  gear=["radio"], eye="#7aff6a"),
}


def unit(uid, upgraded):
    normal, upgrade = UNITS[uid]
    if not upgraded:
        return dict(normal)
    return dict(normal, **upgrade, upgrade=True)


def enemy(eid):
    return dict(ENEMIES[eid])
