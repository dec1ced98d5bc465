"""Poses per frame: keyframed joint angles for each action, sampled at the frame times."""

import math

UNIT_FRAMES = {"Idle": 4, "Shoot": 4, "Reload": 6, "Dead": 6}
ENEMY_FRAMES = {"Idle": 4, "Walk": 8, "Attack": 6, "Dead": 6}


def _ease(t):
    return t * t * (3 - 2 * t)


def keyed(keys, t):
    """Samples keyframes [(time, {param: value})] at t; a missing value holds the neighbour's."""
    keys = sorted(keys, key=lambda k: k[0])
    if t <= keys[0][0]:
        return dict(keys[0][1])
    for (t0, a), (t1, b) in zip(keys, keys[1:]):
        if t0 <= t <= t1:
            u = _ease((t - t0) / (t1 - t0)) if t1 > t0 else 1.0
            out = {}
            for k in set(a) | set(b):
                va, vb = a.get(k, b.get(k)), b.get(k, a.get(k))
                out[k] = va + (vb - va) * u
            return out
    return dict(keys[-1][1])


UNIT_STANCE = dict(thigh_b=-13, knee_b=3, thigh_f=14, knee_f=-12, lean=4, aim=0)


def unit_pose(ch, action, i, n):
    t = i / n
    pose = dict(UNIT_STANCE)
    heavy = ch["weapon"] in ("machine_gun", "rocket")
    if action == "Idle":
        s = math.sin(2 * math.pi * t)
        pose.update(bob=1.4 * s, lean=4 + 1.2 * s, aim=-4 + 1.5 * s, head=-1.5 * s, knee_b=3 + 3 * s, knee_f=-12 - 3 * s,
                    charge=0.5 + 0.5 * s)
    elif action == "Shoot":
        kick = 8 if heavy or ch["weapon"] in ("shotgun", "sniper") else 5
        if ch["weapon"] == "flamethrower":
            keys = [(0, dict(flash=0.9, recoil=1, aim=1)), (1, dict(flash=1.1, recoil=2, aim=-1)),
                    (2, dict(flash=0.85, recoil=1, aim=1)), (3, dict(flash=0.35, recoil=0, aim=0))]
        else:
            keys = [(0, dict(flash=1, recoil=5, aim=kick, lean=1, smoke=0)),
                    (1, dict(flash=0.45, recoil=3, aim=kick * 0.5, lean=2, smoke=1, pump=1 if ch["weapon"] == "shotgun" else 0)),
                    (2, dict(flash=0, recoil=1, aim=kick * 0.2, lean=3, smoke=0.6, pump=0)),
                    (3, dict(flash=0, recoil=0, aim=0, lean=4, smoke=0.25))]
        pose.update(keys[i][1])
        pose.update(charge=1, belt=i, loaded=0 if ch["weapon"] == "rocket" and i > 0 else 1)
    elif action == "Reload":
        keys = [(0, dict(aim=-10, hand=0, mag_out=0, head=4)),
                (1, dict(aim=-28, hand=0.35, mag_out=1, head=10, lean=8)),
                (2, dict(aim=-30, hand=1, mag_out=1, head=12, lean=9)),
                (3, dict(aim=-28, hand=0.55, mag_out=1, head=10, lean=8)),
                (4, dict(aim=-18, hand=0.05, mag_out=0, head=6, pump=1, lean=6)),
                (5, dict(aim=-4, hand=0, mag_out=0, head=0, pump=0, lean=4))]
        pose.update(keys[i][1])
        pose.update(loaded=0 if ch["weapon"] == "rocket" and i < 4 else 1, drum=i, charge=i / 5)
    elif action == "Dead":
        u = i / (n - 1)
        pose.update(keyed([(0, dict(fall=0, aim=10, lean=-6, knee_f=-12, knee_b=3, head=-10, recoil=6)),
                           (0.3, dict(fall=-15, aim=-20, lean=-4, knee_f=-50, knee_b=-40, thigh_f=40, thigh_b=20, head=-15)),
                           (0.7, dict(fall=-70, aim=-50, lean=0, knee_f=-30, knee_b=-20, thigh_f=25, thigh_b=10, head=-20)),
                           (1, dict(fall=-86, aim=-70, lean=0, knee_f=-18, knee_b=-8, thigh_f=10, thigh_b=0, head=-25))], u))
        pose.update(lift=u * ch["torso_w"] * 0.4, pivot=-4)
    return pose


def enemy_pose(ch, action, i, n):
    t = i / n
    lean0 = ch.get("lean", 14)
    stride = ch.get("stride", 22)
    pose = dict(thigh_b=-8, knee_b=-4, thigh_f=10, knee_f=-8, lean=lean0, head=8, arm_b=76, elbow_b=8,
                arm_f=86, elbow_f=6, jaw=0.3)
    if ch.get("carries_rock"):
        pose.update(arm_b=40, arm_f=50, elbow_b=40, elbow_f=40, rock=1)
    blink = 1.0 if i % 2 == 0 else 0.0
    if action == "Idle":
        s = math.sin(2 * math.pi * t)
        pose.update(bob=1.2 * s, lean=lean0 + 2 * s, head=8 + 4 * s, arm_f=pose["arm_f"] - 6 * s,
                    arm_b=pose["arm_b"] + 5 * s, jaw=0.35 + 0.3 * s, sway=s)
    elif action == "Walk":
        a = 2 * math.pi * t
        pose.update(thigh_f=stride * math.sin(a) + 2, thigh_b=-stride * math.sin(a) + 2,
                    knee_f=-4 - 30 * max(0.0, math.cos(a)), knee_b=-4 - 30 * max(0.0, -math.cos(a)),
                    lean=lean0 + 2.5 * math.sin(2 * a), head=8 + 5 * math.sin(a + 1),
                    arm_f=pose["arm_f"] + 7 * math.sin(a), arm_b=pose["arm_b"] - 7 * math.sin(a),
                    jaw=0.35 + 0.3 * math.sin(2 * a), sway=math.sin(a))
    elif action == "Attack":
        if ch.get("carries_rock"):
            keys = [(0, dict(arm_f=150, arm_b=145, elbow_f=40, elbow_b=40, lean=-2, rock=1, jaw=0.5)),
                    (1, dict(arm_f=172, arm_b=168, elbow_f=25, elbow_b=25, lean=-8, rock=1, jaw=0.8)),
                    (2, dict(arm_f=150, arm_b=145, elbow_f=10, elbow_b=10, lean=6, rock=1, jaw=1)),
                    (3, dict(arm_f=95, arm_b=90, elbow_f=0, elbow_b=0, lean=20, rock=0, jaw=1, shift=4)),
                    (4, dict(arm_f=70, arm_b=65, elbow_f=10, elbow_b=10, lean=18, rock=0, jaw=0.6, shift=3)),
                    (5, dict(arm_f=45, arm_b=35, elbow_f=30, elbow_b=30, lean=lean0, rock=0, jaw=0.3))]
        else:
            keys = [(0, dict(arm_f=120, arm_b=110, elbow_f=20, elbow_b=20, lean=lean0 - 6, jaw=0.5)),
                    (1, dict(arm_f=165, arm_b=155, elbow_f=30, elbow_b=30, lean=lean0 - 14, jaw=0.8, head=0)),
                    (2, dict(arm_f=110, arm_b=100, elbow_f=5, elbow_b=5, lean=lean0 + 10, jaw=1, shift=5)),
                    (3, dict(arm_f=50, arm_b=42, elbow_f=5, elbow_b=5, lean=lean0 + 18, jaw=1, shift=7, head=14)),
                    (4, dict(arm_f=62, arm_b=55, elbow_f=10, elbow_b=10, lean=lean0 + 10, jaw=0.6, shift=4)),
                    (5, dict(arm_f=86, arm_b=76, elbow_f=6, elbow_b=8, lean=lean0, jaw=0.3, shift=0))]
        pose.update(keys[i][1])
    elif action == "Dead":
        u = i / (n - 1)
        pose["rock"] = 0
        pose.update(keyed([(0, dict(fall=0, lean=lean0 - 14, head=-15, arm_f=140, arm_b=130, jaw=1, knee_f=-8, knee_b=-4)),
                           (0.3, dict(fall=10, lean=lean0, head=10, arm_f=110, arm_b=100, knee_f=-60, knee_b=-50, thigh_f=45, thigh_b=35)),
                           (0.7, dict(fall=62, lean=lean0 + 5, head=20, arm_f=160, arm_b=150, knee_f=-35, knee_b=-25, thigh_f=20, thigh_b=10)),
                           (1, dict(fall=84, lean=lean0, head=25, arm_f=175, arm_b=165, knee_f=-15, knee_b=-8, thigh_f=5, thigh_b=0, jaw=0.6))], u))
        pose.update(lift=u * ch["torso_w"] * 0.45, pivot=14)
    pose["blink"] = blink
    pose["spark"] = blink
    return pose
