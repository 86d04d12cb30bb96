#!/usr/bin/env python3
"""Writes assets/Level/Level<N>.json from the layouts below.

Each layout is drawn by hand: its size, its walls, crates, pillars and furniture, its
puddles and coins. Patrol points are laid on a grid over the free floor; hiders start at
the near side, the seekers at the far side facing them. Run from the project root, then
check the result with `grubble --check-levels`.
"""
import json
import math
import os

WALL_H = 2.6
CRATE_H = 1.3
PILLAR_H = 3.2

PALETTE = {
    "wall": [0.96, 0.93, 0.87],
    "inner": [0.93, 0.84, 0.74],
    "crate": [0.86, 0.62, 0.36],
    "pillar": [0.80, 0.82, 0.90],
    "furniture": [0.55, 0.72, 0.86],
    "floor": [0.74, 0.86, 0.58],
}
PUDDLE_COLOURS = [[0.25, 0.55, 1.0, 1], [1.0, 0.35, 0.45, 1], [0.45, 0.9, 0.4, 1], [0.85, 0.5, 1.0, 1]]


def box(kind, x, z, sx, sz, h=None, yaw=0, sight=True):
    h = h or {"wall": WALL_H, "crate": CRATE_H, "pillar": PILLAR_H, "furniture": 0.9}[kind]
    colour = PALETTE["inner" if kind == "wall" else kind]
    b = {"kind": kind, "center": [x, h / 2, z], "size": [sx, h, sz], "color": colour}
    if yaw:
        b["yaw"] = yaw
    if not sight:
        b["blocksSight"] = 0
    return b


def wall_x(x0, x1, z, t=0.5):  # a wall along x from x0 to x1 at z
    return box("wall", (x0 + x1) / 2, z, abs(x1 - x0), t)


def wall_z(z0, z1, x, t=0.5):  # a wall along z from z0 to z1 at x
    return box("wall", x, (z0 + z1) / 2, t, abs(z1 - z0))


def crate(x, z, s=1.4, yaw=0):
    return box("crate", x, z, s, s, yaw=yaw)


def pillar(x, z, s=1.0):
    return box("pillar", x, z, s, s)


def table(x, z, sx=2.2, sz=1.2, yaw=0):
    return box("furniture", x, z, sx, sz, yaw=yaw, sight=False)


def perimeter(w, d):
    hw, hd = w / 2, d / 2
    c = PALETTE["wall"]
    walls = [wall_x(-hw, hw, hd), wall_x(-hw, hw, -hd), wall_z(-hd, hd, hw), wall_z(-hd, hd, -hw)]
    for wl in walls:
        wl["color"] = c
    return walls


def inside(b, x, z, margin):
    yaw = math.radians(b.get("yaw", 0))
    dx, dz = x - b["center"][0], z - b["center"][2]
    lx = dx * math.cos(yaw) - dz * math.sin(yaw)
    lz = dx * math.sin(yaw) + dz * math.cos(yaw)
    return abs(lx) < b["size"][0] / 2 + margin and abs(lz) < b["size"][2] / 2 + margin


def free(obstacles, x, z, margin=1.1):
    return not any(inside(b, x, z, margin) for b in obstacles)


def patrol_grid(w, d, obstacles, step):
    pts = []
    hw, hd = w / 2 - 1.6, d / 2 - 1.6
    nx, nz = int(2 * hw // step), int(2 * hd // step)
    for i in range(nx + 1):
        for j in range(nz + 1):
            x = -hw + i * (2 * hw / max(nx, 1))
            z = -hd + j * (2 * hd / max(nz, 1))
            if free(obstacles, x, z, 1.2):
                pts.append([round(x, 2), 0, round(z, 2)])
    return pts


def level(n, name, w, d, hiders, time, offset, light, obstacles, puddles, gold, seeker, step=5.0):
    obstacles = perimeter(w, d) + obstacles
    hd = d / 2
    starts, x = [], -((hiders - 1) * 1.6) / 2
    for i in range(hiders):
        hx, hz = x + i * 1.6, -hd + 2.5
        assert free(obstacles, hx, hz, 0.5), (name, "hider", i)
        starts.append({"position": [round(hx, 2), 0, hz]})
    blue = [-2.0, 0, hd - 2.5]
    pink = [2.0, 0, hd - 2.5]
    for s in (blue, pink):
        assert free(obstacles, s[0], s[2], 0.8), (name, "seeker")
    for g in gold:
        assert free(obstacles, g[0], g[1], 0.5), (name, "gold", g)
    points = patrol_grid(w, d, obstacles, step)
    assert len(points) >= 4, name

    def seeker_of(pos, angle):
        return {"position": pos, "yaw": 180, "radiusGrubble": seeker["radius"],
                "timeGrubbleFollowPlayer": seeker["follow"], "visionRange": seeker["range"],
                "visionAngle": angle, "forwardAngle": 30}

    return {
        "name": name,
        "timeGamePlayOfLevel": time,
        "offsetWin": offset,
        "colorLightMap": light,
        "rangeFoward": seeker["forward"],
        "radiusRadaFollowPlayerOfGrubble": seeker["keep"],
        "floors": [{"center": [0, -0.1, 0], "size": [w, 0.2, d], "color": PALETTE["floor"]}],
        "obstacles": obstacles,
        "puddles": [{"center": [p[0], 0, p[1]], "radius": p[2], "color": PUDDLE_COLOURS[i % len(PUDDLE_COLOURS)]}
                    for i, p in enumerate(puddles)],
        "gold": [{"position": [g[0], 0.5, g[1]], "goldPlus": g[2]} for g in gold],
        "patrolPoints": points,
        "hiders": starts,
        "seekers": {"blue": seeker_of(blue, seeker["angle"]), "pink": seeker_of(pink, seeker["angle"] + 10)},
        "camera": {"position": [0, max(w, d) * 0.85, -d * 0.75], "lookAt": [0, 0, 0]},
    }


EASY = {"radius": 6, "follow": 4, "range": 5.5, "angle": 30, "forward": 5, "keep": 7}
MID = {"radius": 7, "follow": 5, "range": 6.0, "angle": 35, "forward": 6, "keep": 8}
HARD = {"radius": 8, "follow": 6, "range": 5.0, "angle": 32, "forward": 6.0, "keep": 9}

SUN = [1.0, 0.96, 0.88, 1]
MORNING = [1.0, 0.9, 0.8, 1]
DUSK = [1.0, 0.8, 0.7, 1]
COOL = [0.85, 0.92, 1.0, 1]

LEVELS = [
    level(1, "Backyard", 20, 20, 5, 11, 2, SUN,
          [crate(-4, 1), crate(4, -1), crate(0, 5), crate(-5, -4, 1.2), table(5, 5)],
          [(-1, -2, 1.2)], [(-7, 7, 15), (7, -6, 15)], EASY, step=4.0),
    level(2, "Garden Shed", 22, 22, 5, 13, 2, MORNING,
          [wall_x(-7, -2, 2), wall_z(2, 6.5, -7), wall_z(2, 6.5, -2), crate(5, 2), crate(6, -4), crate(-4, -5)],
          [(3, -1, 1.3)], [(-4, 6, 20), (8, 8, 15)], EASY, step=4.0),
    level(3, "Crate Stacks", 24, 24, 6, 14, 3, SUN,
          [crate(x, z) for x in (-6, 0, 6) for z in (-5, 1, 7)] + [crate(-3, -1, 1.0, 30), crate(3, 4, 1.0, 45)],
          [(-3, 4, 1.2), (3, -2, 1.2)], [(-9, 9, 20), (9, 9, 20), (0, -2, 10)], EASY, step=4.5),
    level(4, "Pillar Hall", 26, 26, 6, 14, 3, COOL,
          [pillar(x, z, 1.2) for x in (-8, -3, 3, 8) for z in (-6, 0, 6)] + [table(0, 9, 4, 1.4)],
          [(0, -3, 1.4), (-5, 3, 1.2)], [(-10, 10, 20), (10, -3, 20), (0, 3, 10)], MID, step=4.5),
    level(5, "Two Rooms", 28, 24, 6, 13, 3, MORNING,
          [wall_x(-14, -8, 1), wall_x(-4, 4, 1), wall_x(8, 14, 1), crate(-9, 6), crate(9, -5), crate(0, -5),
           table(-2, 7, 3, 1.2), pillar(6, 6)],
          [(-6, -3, 1.3), (6, 4, 1.3)], [(-11, 9, 25), (11, -8, 25)], MID, step=4.5),
    level(6, "Corridors", 30, 30, 7, 14, 3, SUN,
          [wall_z(-15, -4, -7), wall_z(0, 9, -7), wall_z(-9, 4, 0), wall_z(8, 15, 0), wall_z(-15, -6, 7), wall_z(-2, 10, 7),
           wall_x(-15, -10, 3), wall_x(10, 15, -3), crate(-11, -9), crate(11, 9), crate(3, -11)],
          [(-3.5, -6, 1.3), (3.5, 6, 1.3), (10, 2, 1.2)], [(-12, 12, 25), (12, -12, 25), (-3, 12, 20)], MID, step=5.0),
    level(7, "Warehouse", 32, 28, 7, 18, 3, COOL,
          [box("crate", x, z, 1.4, 7, h=2.2) for x in (-11, -6, -1, 4, 9) for z in (-5, 5)] +
          [crate(13, 0), crate(-13, 9), crate(-13, -9)],
          [(1.5, 0, 1.4), (-8.5, 9, 1.2), (11, -9, 1.2)], [(-8.5, 0, 20), (6.5, 9, 20), (13, 10, 30)], MID, step=5.0),
    level(8, "Courtyard", 32, 32, 7, 18, 4, DUSK,
          [wall_x(-5, 5, 5), wall_x(-5, -1.5, -5), wall_x(1.5, 5, -5), wall_z(-5, 5, -5), wall_z(-5, 5, 5),
           pillar(-10, -10), pillar(10, -10), pillar(-10, 10), pillar(10, 10), crate(-12, 2), crate(12, -2),
           table(0, 11, 4, 1.4), table(0, -11, 4, 1.4)],
          [(-8, 0, 1.4), (8, 0, 1.4), (0, 8, 1.2)], [(0, 0, 30), (-13, -13, 20), (13, 13, 20)], HARD, step=5.0),
    level(9, "Office", 34, 30, 8, 17, 4, COOL,
          [wall_z(-15, -10, -8), wall_z(-6, 4, -8), wall_z(8, 15, -8), wall_z(-15, -6, 8), wall_z(-2, 7, 8), wall_z(11, 15, 8),
           wall_x(-17, -11, 0), wall_x(11, 17, 1)] +
          [table(x, z) for x in (-13, -3, 3, 13) for z in (-8, 9)] + [crate(0, 0, 1.2), pillar(-11, 5), pillar(11, -5)],
          [(-9, -2, 1.2), (9, 3, 1.2), (0, -12, 1.3)], [(-15, 12, 25), (15, -12, 25), (0, 4, 15), (-3, -4, 15)], HARD, step=5.0),
    level(10, "Market", 36, 36, 8, 18, 5, SUN,
          [box("furniture", x, z, 3.2, 2.0, h=1.6) for x in (-10, -3.5, 3.5, 10) for z in (-9, -1, 7)] +
          [pillar(-14, 14), pillar(14, 14), pillar(-14, -14), pillar(14, -14), crate(0, 13), crate(0, -13)],
          [(-6.75, 3, 1.4), (6.75, -5, 1.4), (0, 3, 1.2), (-12, -5, 1.2)],
          [(-15, 0, 25), (15, 0, 25), (0, -5, 15), (6.75, 11, 20)], HARD, step=5.0),
    level(11, "Factory", 40, 36, 9, 20, 6, DUSK,
          [box("crate", -12, -6, 5, 3, h=2.4), box("crate", -12, 6, 5, 3, h=2.4), box("crate", 0, 0, 4, 6, h=2.8),
           box("crate", 12, -6, 5, 3, h=2.4), box("crate", 12, 6, 5, 3, h=2.4),
           wall_x(-20, -14, 12), wall_x(14, 20, -12), wall_z(10, 18, -4), wall_z(-18, -10, 4)] +
          [pillar(x, z) for x in (-6, 6) for z in (-10, 10)] + [crate(-17, -14), crate(17, 14), crate(-3, 14), crate(3, -14)],
          [(-6, 0, 1.4), (6, 0, 1.4), (0, -9, 1.2), (-12, 0, 1.2)],
          [(-17, 14, 30), (17, -14, 30), (0, 9, 20), (-12, -11, 20)], HARD, step=5.5),
    level(12, "Castle Yard", 44, 44, 9, 20, 6, MORNING,
          [wall_x(-8, -2, 8), wall_x(2, 8, 8), wall_x(-8, 8, -8), wall_z(-8, 8, -8), wall_z(-8, 8, 8),
           pillar(-8, 8, 2.0), pillar(8, 8, 2.0), pillar(-8, -8, 2.0), pillar(8, -8, 2.0),
           wall_x(-22, -14, 14), wall_x(14, 22, 14), wall_x(-22, -14, -14), wall_x(14, 22, -14),
           crate(-15, 0), crate(15, 0), crate(0, 16), crate(-4, -15), crate(4, -15), table(0, 2, 4, 1.4)] +
          [pillar(x, z, 1.2) for x in (-15, 15) for z in (-7, 7)],
          [(0, 11, 1.5), (-11, 0, 1.3), (11, 0, 1.3), (0, -12, 1.3)],
          [(0, 4, 40), (-19, 19, 25), (19, -19, 25), (-19, -19, 20), (19, 19, 20)], HARD, step=6.0),
]

if __name__ == "__main__":
    os.makedirs("assets/Level", exist_ok=True)
    for i, lv in enumerate(LEVELS, start=1):
        with open(f"assets/Level/Level{i}.json", "w") as f:
            json.dump(lv, f, indent=1)
            f.write("\n")
        print(f"Level{i}: {lv['name']}, {len(lv['hiders'])} hiders, {len(lv['patrolPoints'])} patrol points")
