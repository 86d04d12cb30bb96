#!/usr/bin/env python3
"""Writes assets/Level/Level<N>.json from the level drawings below.

Every level is drawn as a grid of characters, one cell two world units square, row 0 at the
far (+z) side where the seekers start, the hiders near the -z side:

    #  wall (2.6 high)          =  fence or low wall (1.3 high, still stops sight)
    s  shelving (2.4 high)      c  crate            C  crate stack (2.1 high)
    o  column (round)           O  tower (round, 4 high)
    T  tree                     b  bush (1.4 high)  k  counter, stall or cabinet (1.6 high)
    t  table or desk (low: seen over, it stops no sight)
    ~  puddle                   $  coin             *  patrol point
    h  a hider's start          B  the blue seeker  P  the pink seeker
    .  floor

Runs of #, = and s in a row or a column are joined into one long wall, fence or shelf; a
single cell of them is a short one. The outer ring of every drawing is its perimeter wall.
Run from the project root: `tools/make-levels.py` writes the templates, `tools/make-levels.py
--check` only says whether the shipped ones are what it would write (CI runs it). Then check
the result with `grubble --check-levels`, which also prints each level's cover.
"""
import json
import math
import os
import sys

CELL = 2.0
WALL_T, FENCE_T, SHELF_T = 0.5, 0.3, 0.9
HEIGHTS = {"#": 2.6, "=": 1.3, "s": 2.4}
KIND_OF_RUN = {"#": "wall", "=": "wall", "s": "shelf"}
THICKNESS = {"#": WALL_T, "=": FENCE_T, "s": SHELF_T}

# The single-cell props: kind, size (x, height, z), whether they stop sight.
PROPS = {
    "c": ("crate", (1.4, 1.3, 1.4), True),
    "C": ("crate", (1.9, 2.1, 1.9), True),
    "o": ("pillar", (1.0, 3.2, 1.0), True),
    "O": ("pillar", (1.9, 4.0, 1.9), True),
    "T": ("tree", (0.8, 3.4, 0.8), True),
    "b": ("bush", (1.7, 1.4, 1.7), True),
    "k": ("furniture", (1.8, 1.6, 1.2), True),
    "t": ("table", (1.7, 0.8, 1.1), False),
}
PUDDLE_COLOURS = [[0.25, 0.55, 1.0, 1], [1.0, 0.35, 0.45, 1], [0.45, 0.9, 0.4, 1], [0.85, 0.5, 1.0, 1]]

SUN = [1.0, 0.96, 0.88, 1]
MORNING = [1.0, 0.9, 0.8, 1]
DUSK = [1.0, 0.8, 0.7, 1]
COOL = [0.85, 0.92, 1.0, 1]

# Colours of the props a level does not colour itself.
COLOURS = {
    "wall": [0.93, 0.84, 0.74], "fence": [0.78, 0.62, 0.44], "shelf": [0.66, 0.5, 0.34],
    "crate": [0.86, 0.62, 0.36], "pillar": [0.8, 0.82, 0.9], "tree": [0.36, 0.66, 0.32],
    "bush": [0.42, 0.72, 0.36], "furniture": [0.55, 0.72, 0.86], "table": [0.78, 0.6, 0.42],
}


def r2(v):
    return round(v, 2)


def box(kind, x, z, sx, h, sz, colour, sight=True):
    b = {"kind": kind, "center": [r2(x), r2(h / 2), r2(z)], "size": [r2(sx), r2(h), r2(sz)], "color": colour}
    if not sight:
        b["blocksSight"] = 0
    return b


class Drawing:
    def __init__(self, rows):
        self.rows = rows
        self.h, self.w = len(rows), len(rows[0])
        assert all(len(r) == self.w for r in rows), "rows of different lengths"

    def at(self, i, j):
        return self.rows[j][i] if 0 <= i < self.w and 0 <= j < self.h else " "

    def x(self, i):
        return (i - (self.w - 1) / 2) * CELL

    def z(self, j):
        return ((self.h - 1) / 2 - j) * CELL

    def cells(self, ch):
        return [(i, j) for j in range(self.h) for i in range(self.w) if self.rows[j][i] == ch]

    def runs(self, ch, colour):
        """The walls, fences or shelves of `ch`: runs along x, then runs along z, then posts."""
        out, covered = [], set()
        t, hgt, kind = THICKNESS[ch], HEIGHTS[ch], KIND_OF_RUN[ch]
        for j in range(self.h):
            i = 0
            while i < self.w:
                if self.at(i, j) != ch:
                    i += 1
                    continue
                k = i
                while self.at(k + 1, j) == ch:
                    k += 1
                if k > i:
                    # An end that turns into a run along z stops at that run's middle.
                    x0 = self.x(i) - CELL / 2
                    x1 = self.x(k) + CELL / 2
                    if ch != "s" and (self.at(i, j - 1) == ch or self.at(i, j + 1) == ch):
                        x0 = self.x(i) - t / 2
                    if ch != "s" and (self.at(k, j - 1) == ch or self.at(k, j + 1) == ch):
                        x1 = self.x(k) + t / 2
                    out.append(box(kind, (x0 + x1) / 2, self.z(j), x1 - x0, hgt, t, colour))
                    covered.update((n, j) for n in range(i, k + 1))
                i = k + 1
        for i in range(self.w):
            j = 0
            while j < self.h:
                if self.at(i, j) != ch:
                    j += 1
                    continue
                k = j
                while self.at(i, k + 1) == ch:
                    k += 1
                if k > j:
                    z0 = self.z(j) + CELL / 2
                    z1 = self.z(k) - CELL / 2
                    if (i, j) in covered:
                        z0 = self.z(j) - t / 2
                    if (i, k) in covered:
                        z1 = self.z(k) + t / 2
                    if z0 - z1 > 0.05:
                        out.append(box(kind, self.x(i), (z0 + z1) / 2, t, hgt, z0 - z1, colour))
                    covered.update((i, n) for n in range(j, k + 1))
                j = k + 1
        for i, j in self.cells(ch):
            if (i, j) not in covered:
                out.append(box(kind, self.x(i), self.z(j), CELL * 0.8, hgt, t, colour))
        return out


def inside(b, x, z, margin):
    dx, dz = abs(x - b["center"][0]), abs(z - b["center"][2])
    return dx < b["size"][0] / 2 + margin and dz < b["size"][2] / 2 + margin


def level(name, rows, time, spared, light, floor, walls, seeker, colours=None, coin=20):
    d = Drawing(rows)
    colours = dict(COLOURS, **(colours or {}))
    # The perimeter is the drawing's outer ring; its walls take the level's wall colour.
    obstacles = []
    for ch, colour in (("#", colours["wall"]), ("=", colours["fence"]), ("s", colours["shelf"])):
        obstacles += d.runs(ch, colour)
    half_w, half_d = (d.w - 1) / 2 * CELL, (d.h - 1) / 2 * CELL
    for o in obstacles:
        if o["size"][1] != HEIGHTS["#"] or o["kind"] != "wall":
            continue  # fences keep their own colour
        if abs(abs(o["center"][0]) - half_w) < 0.01 or abs(abs(o["center"][2]) - half_d) < 0.01:
            o["color"] = walls
    for ch, (kind, (sx, h, sz), sight) in PROPS.items():
        for i, j in d.cells(ch):
            obstacles.append(box(kind, d.x(i), d.z(j), sx, h, sz, colours[kind], sight))

    def spot(i, j):
        return [r2(d.x(i)), 0, r2(d.z(j))]

    hiders = [spot(i, j) for i, j in d.cells("h")]
    (bi, bj), (pi, pj) = d.cells("B")[0], d.cells("P")[0]
    blue, pink = spot(bi, bj), spot(pi, pj)
    cx = sum(p[0] for p in hiders) / len(hiders)
    cz = sum(p[2] for p in hiders) / len(hiders)
    for p in hiders:
        assert not any(inside(o, p[0], p[2], 0.5) for o in obstacles), (name, "hider", p)
    for p in (blue, pink):
        assert not any(inside(o, p[0], p[2], 0.8) for o in obstacles), (name, "seeker", p)
    points = [spot(i, j) for i, j in d.cells("*")]
    assert len(points) >= 4, name

    def seeker_of(pos, angle):
        yaw = round(math.degrees(math.atan2(cx - pos[0], cz - pos[2])))
        return {"position": pos, "yaw": yaw, "radiusGrubble": seeker["radius"],
                "timeGrubbleFollowPlayer": seeker["follow"], "visionRange": seeker["range"],
                "visionAngle": angle, "forwardAngle": seeker["forwardAngle"]}

    return {
        "name": name,
        "timeGamePlayOfLevel": time,
        "offsetWin": spared,
        "colorLightMap": light,
        "rangeFoward": seeker["forward"],
        "radiusRadaFollowPlayerOfGrubble": seeker["keep"],
        "floors": [{"center": [0, -0.1, 0], "size": [r2(2 * half_w + WALL_T), 0.2, r2(2 * half_d + WALL_T)],
                    "color": floor}],
        "obstacles": obstacles,
        "puddles": [{"center": spot(i, j), "radius": 1.1, "color": PUDDLE_COLOURS[n % len(PUDDLE_COLOURS)]}
                    for n, (i, j) in enumerate(d.cells("~"))],
        "gold": [{"position": [r2(d.x(i)), 0.5, r2(d.z(j))], "goldPlus": coin + 5 * (n % 3)}
                 for n, (i, j) in enumerate(d.cells("$"))],
        "patrolPoints": points,
        "hiders": [{"position": p} for p in hiders],
        "seekers": {"blue": seeker_of(blue, seeker["angle"]), "pink": seeker_of(pink, seeker["angle"] + 10)},
        "camera": {"position": [0, r2(max(half_w, half_d) * 1.7), r2(-half_d * 1.5)], "lookAt": [0, 0, 0]},
    }


def seekers(radius, follow, rng, angle, forward, keep, forward_angle=40):
    return {"radius": radius, "follow": follow, "range": rng, "angle": angle, "forward": forward, "keep": keep,
            "forwardAngle": forward_angle}


# ---- the drawings -------------------------------------------------------------------------

def hunt(n):  # about 30 s of hunt on the first level, 60 s on the twentieth
    return round(30 + (n - 1) * 30 / 19)


LEVELS_DRAWN = [
    dict(name="Backyard", time=hunt(1), spared=1, light=SUN, floor=[0.62, 0.82, 0.45], walls=[0.96, 0.9, 0.8],
         seeker=seekers(5, 2, 3.6, 26, 4.0, 5, 30), rows=[
             "############",
             "#B..*..P..*#",
             "#...t...bb.#",
             "#..$...###.#",
             "#..*.b.#c..#",
             "#....b.#.*.#",
             "#....~.....#",
             "#.cc.....b.#",
             "#*..bb...$.=",
             "#..........=",
             "#h.h.h.h.h*=",
             "============",
         ]),
    dict(name="Playground", time=hunt(2), spared=1, light=MORNING, floor=[0.8, 0.74, 0.56], walls=[0.7, 0.8, 0.9],
         seeker=seekers(5, 2, 3.9, 26, 4.4, 5, 30), colours={"pillar": [0.95, 0.55, 0.35], "furniture": [0.95, 0.8, 0.3]},
         rows=[
             "=============",
             "=B...*...P.*=",
             "=..o...o....=",
             "=..k...k..T.=",
             "=*.......$..=",
             "=..==.~.==..=",
             "=....b*b....=",
             "=T..........=",
             "=.$.t.t...b*=",
             "=..C.....C..=",
             "=*..........=",
             "=.h.h.h.h.h.=",
             "=============",
         ]),
    dict(name="Garden Shed", time=hunt(3), spared=2, light=SUN, floor=[0.55, 0.78, 0.42], walls=[0.82, 0.66, 0.46],
         seeker=seekers(5, 2, 3.4, 26, 4.0, 5, 30), rows=[
             "=============",
             "=B.*...P...*=",
             "=..b.b.b.b..=",
             "=...........=",
             "=.####..T.$.=",
             "=.#cc#......=",
             "=.#..#*.bbb.=",
             "=.##.#......=",
             "=*....~..T..=",
             "=..T...b...*=",
             "=.$...c.....=",
             "=h.h.h.h.h.*=",
             "=============",
         ]),
    dict(name="Garage", time=hunt(4), spared=1, light=COOL, floor=[0.62, 0.64, 0.68], walls=[0.9, 0.88, 0.84],
         seeker=seekers(5, 2, 3.5, 26, 4.0, 5, 30), colours={"furniture": [0.8, 0.3, 0.25]}, rows=[
             "##############",
             "#B..*...P...*#",
             "#.kkk....sss.#",
             "#............#",
             "#.cc..~..kk..#",
             "#*.c......k.*#",
             "####..##..####",
             "#....$.......#",
             "#.C.t..*..CC.#",
             "#.C..........#",
             "#.....ss..$.*#",
             "#*...........#",
             "#.h.h.h.h.h.h#",
             "##############",
         ]),
    dict(name="Classroom", time=hunt(5), spared=1, light=MORNING, floor=[0.82, 0.7, 0.52], walls=[0.94, 0.9, 0.76],
         seeker=seekers(5, 2, 3.5, 26, 4.0, 5, 30), rows=[
             "##############",
             "#B..*.kk.P..*#",
             "#............#",
             "#.t.t.t.t.t..#",
             "#*...........#",
             "#.t.t.t.t.t.*#",
             "#.......$....#",
             "#ss..#..#..ss#",
             "#....#~.#....#",
             "#*.c.#..#.k.*#",
             "#.........$..#",
             "#.ss..C...ss.#",
             "#h.h.h.h.h.h.#",
             "##############",
         ]),
    dict(name="Library", time=hunt(6), spared=2, light=DUSK, floor=[0.6, 0.42, 0.32], walls=[0.86, 0.78, 0.66],
         seeker=seekers(5, 2, 3.5, 26, 4.0, 5, 30), rows=[
             "###############",
             "#B...*...P...*#",
             "#.............#",
             "#.sss.sss.sss.#",
             "#*............#",
             "#.sss.sss.sss.#",
             "#.....t.t...$.#",
             "#.sss.....sss.#",
             "#..$..*~.*....#",
             "#.sss.sss.sss.#",
             "#*............#",
             "#.sss.sss.sss.#",
             "#.............#",
             "#.h.h.h.h.h.h*#",
             "###############",
         ]),
    dict(name="Warehouse", time=hunt(7), spared=2, light=COOL, floor=[0.66, 0.66, 0.62], walls=[0.78, 0.8, 0.84],
         seeker=seekers(5, 2, 3.2, 26, 4.0, 5, 30), rows=[
             "################",
             "#B...*...P....*#",
             "#..............#",
             "#.ssss.ssss.ss.#",
             "#*.........$...#",
             "#.ssss.ssss.ss.#",
             "#.....~.....*..#",
             "#.ssss.ssss.ss.#",
             "#*.............#",
             "#.ssss.ssss.ss.#",
             "#..$...........#",
             "###.##.###.##.##",
             "#.C..c..*.c..C.#",
             "#.C.........CC.#",
             "#h.h.h.h.h.h.h*#",
             "################",
         ]),
    dict(name="Park", time=hunt(8), spared=2, light=SUN, floor=[0.5, 0.76, 0.4], walls=[0.6, 0.5, 0.38],
         seeker=seekers(5, 2, 3.9, 26, 4.4, 5, 30), rows=[
             "================",
             "=B..*....P...*.=",
             "=..T....T....T.=",
             "=.bbb......bbb.=",
             "=*....t.t.....*=",
             "=..T..~~~..T...=",
             "=.....~~~......=",
             "=.bb.......bb..=",
             "=...T.*..T...$.=",
             "=.$.........b..=",
             "=..bbb..T..bbb.=",
             "=*....t..t....*=",
             "=.T..........T.=",
             "=....b..b......=",
             "=h.h.h.h.h.h.h.=",
             "================",
         ]),
    dict(name="Office", time=hunt(9), spared=1, light=COOL, floor=[0.56, 0.62, 0.7], walls=[0.92, 0.92, 0.9],
         seeker=seekers(5, 2, 3.7, 26, 4.0, 5, 30), colours={"wall": [0.8, 0.86, 0.9]}, rows=[
             "##.###.#####.####",
             "#B...*...P.....*#",
             "#.t.t.t.t.t.t.t.#",
             "#.=.=.=.=.=.=.=.#",
             "#*..............#",
             "##.###.#####.####",
             "#...#.tt.#...k.*#",
             "#.k.#.tt.#.....$#",
             "#*..#....#...k..#",
             "##.####.####.####",
             "#......~........#",
             "#.t=t.t=t.t=t.*.#",
             "#.t=t.t=t.t=t...#",
             "#*.....$........#",
             "#.ss..ss..ss..ss#",
             "#h.h.h.h.h.h.h..#",
             "##.###.#####.####",
         ]),
    dict(name="Market", time=hunt(10), spared=1, light=SUN, floor=[0.84, 0.74, 0.58], walls=[0.9, 0.72, 0.56],
         seeker=seekers(5, 0.5, 3.2, 24, 3.5, 5, 30), colours={"furniture": [0.95, 0.5, 0.4]}, rows=[
             "##.###.#####.####",
             "#B....*...P....*#",
             "#...............#",
             "#.kk.kk.kk.kk.kk#",
             "#*..............#",
             "#.kk.kk.kk.kk.kk#",
             "#......~..$.....#",
             "#.c.t.t.O.t.t.c.#",
             "#*..............#",
             "#.kk.kk.kk.kk.kk#",
             "#.......$.......#",
             "#.kk.kk.kk.kk.kk#",
             "#*.............*#",
             "#.CC.c.T.T.c.CC.#",
             "#.......h.......#",
             "#h.h.h.h.h.h.h.h#",
             "##.###.#####.####",
         ]),
]

LEVELS_DRAWN += [
    dict(name="Restaurant", time=hunt(11) - 3, spared=3, light=DUSK, floor=[0.7, 0.5, 0.4], walls=[0.9, 0.82, 0.7],
         seeker=seekers(5, 3, 4.0, 26, 4.5, 6, 30), rows=[
             "##################",
             "#B...*....P.....*#",
             "#.t.t.t..t.t.t...#",
             "#*...............#",
             "#.t.t.t..t.t.t.*.#",
             "#......b..b......#",
             "#.t.t.t..t.t.t...#",
             "#*.......$.......#",
             "#####.######.#####",
             "#kkk#....#.......#",
             "#...#.ss.#.kk.kk.#",
             "#.$.#.ss.#.......#",
             "#*..#....#*..~..*#",
             "#.......C#.......#",
             "##.###.###.####.##",
             "#*...............#",
             "#h.h.h.h.h.h.h.h.#",
             "##################",
         ]),
    dict(name="Castle Yard", time=hunt(12), spared=2, light=MORNING, floor=[0.72, 0.7, 0.56],
         walls=[0.78, 0.74, 0.68], seeker=seekers(5, 0.5, 3.0, 24, 3.5, 5, 30), colours={"wall": [0.72, 0.68, 0.62],
                                                                                    "pillar": [0.7, 0.66, 0.6]},
         rows=[
             "##################",
             "#B....*....P....*#",
             "#O..............O#",
             "#....####.###....#",
             "#*...#.......#..*#",
             "#....#.O...O.#...#",
             "#..T.#..k.k..#.T.#",
             "#....#...~...#...#",
             "#...$....*.......#",
             "#....#.O...O.#...#",
             "#....####.####...#",
             "#*.............$*#",
             "#O..C..T...T..C.O#",
             "####..#####..#####",
             "#*..............*#",
             "#.bb....b.b....bb#",
             "#h.h.h.h.h.h.h.h.#",
             "##################",
         ]),
    dict(name="Supermarket", time=hunt(13), spared=4, light=COOL, floor=[0.86, 0.86, 0.82],
         walls=[0.74, 0.84, 0.9], seeker=seekers(5, 2, 3.5, 24, 4.0, 5, 30),
         colours={"shelf": [0.85, 0.85, 0.88], "furniture": [0.4, 0.62, 0.9]}, rows=[
             "###################",
             "#B.....*...P.....*#",
             "#.................#",
             "#.sssss.sssss.sss.#",
             "#*................#",
             "#.sssss.sssss.sss.#",
             "#........$.....~..#",
             "#.sssss.sssss.sss.#",
             "#*.........*......#",
             "#.sssss.sssss.sss.#",
             "#.................#",
             "#.sssss.sssss.sss.#",
             "#*.$.............*#",
             "#.k.k.k.k.....CC..#",
             "#.............C...#",
             "#h.h.h.h.h.h.h.h..#",
             "###################",
         ]),
    dict(name="Hotel Lobby", time=hunt(14), spared=1, light=DUSK, floor=[0.78, 0.62, 0.5], walls=[0.94, 0.86, 0.74],
         seeker=seekers(5, 2, 3.2, 24, 4.0, 5, 30), colours={"furniture": [0.6, 0.3, 0.35]}, rows=[
             "###################",
             "#B.....*....P....*#",
             "#.kkkkk.....kkkkk.#",
             "#.................#",
             "#*..o...o...o...o.#",
             "#.....t.t.t......*#",
             "#..b.........b....#",
             "#.......~.........#",
             "##.######.######.##",
             "#....#.....#......#",
             "#.tt.#..k..#.tt.$.#",
             "#*...#.....#*.....#",
             "##.###..*..###.####",
             "#....$............#",
             "#*.T..o.....o..T.*#",
             "#.......b.b.......#",
             "#h.h.h.h.h.h.h.h.h#",
             "#.................#",
             "###################",
         ]),
    dict(name="Train Station", time=hunt(15), spared=1, light=COOL, floor=[0.7, 0.7, 0.72], walls=[0.62, 0.66, 0.74],
         seeker=seekers(5, 2, 3.7, 26, 4.0, 5, 30), rows=[
             "####################",
             "#B......*....P....*#",
             "#..................#",
             "#.cc..k..cc..k..cc.#",
             "#*.................#",
             "#=======.====.=====#",
             "#..................#",
             "#.o...o....o...o..*#",
             "#.t.t..~.t.t.$.t.t.#",
             "#*.................#",
             "#=====.=======.====#",
             "#..................#",
             "#.kk.o..k.k..o..kk.#",
             "#*.....$..........*#",
             "###.####....####.###",
             "#....C..........C..#",
             "#*..b...t..t...b..*#",
             "#h.h.h.h.h.h.h.h.h.#",
             "####################",
         ]),
    dict(name="Museum", time=hunt(16), spared=5, light=MORNING, floor=[0.84, 0.8, 0.72], walls=[0.9, 0.88, 0.84],
         seeker=seekers(5, 5, 2.6, 22, 5.5, 6, 30), colours={"pillar": [0.92, 0.9, 0.84], "furniture": [0.5, 0.42, 0.36]},
         rows=[
             "####################",
             "#B......*....P....*#",
             "#..................#",
             "#.o..o..o..o..o..o.#",
             "#*.................#",
             "#####.########.#####",
             "#....#...k...#.....#",
             "#.k..#.......#..k..#",
             "#*...#...O...#...*.#",
             "#..$.#.......#.....#",
             "#....#...k...#..$..#",
             "###.####.##.####.###",
             "#..................#",
             "#*.t..k......k..t.*#",
             "#..........~.......#",
             "##.#####.##.#####.##",
             "#...b..........b...#",
             "#*.....C....C.....*#",
             "#h.h.h.h.h.h.h.h.h.#",
             "####################",
         ]),
    dict(name="Factory", time=hunt(17), spared=1, light=DUSK, floor=[0.58, 0.56, 0.52], walls=[0.74, 0.7, 0.64],
         seeker=seekers(5, 2, 2.8, 26, 4.0, 5, 30), rows=[
             "#####################",
             "#B.......*....P....*#",
             "#...................#",
             "#.CCC..kkkk...CCC...#",
             "#*..................#",
             "#.o...o...o...o...o.#",
             "#.......~...........#",
             "#.ssss.ssss.ssss.s.*#",
             "#*......$...........#",
             "######.######.#######",
             "#....#...C...#......#",
             "#.cc.#.......#.kk.$.#",
             "#*...#...*...#......#",
             "#....###...###...*..#",
             "#...................#",
             "#.C..kk..C..kk..C...#",
             "#*..........~......*#",
             "###.######.######.###",
             "#...................#",
             "#h.h.h.h.h.h.h.h.h..#",
             "#####################",
         ]),
    dict(name="Campsite", time=hunt(18), spared=5, light=SUN, floor=[0.46, 0.66, 0.36], walls=[0.44, 0.36, 0.28],
         seeker=seekers(5, 4, 4.0, 26, 5.5, 7, 30), colours={"furniture": [0.9, 0.5, 0.2]}, rows=[
             "=====================",
             "=B.......*....P....*=",
             "=.T...T......T...T..=",
             "=...bb....bb....bb..=",
             "=*..kk..T....T..kk..=",
             "=.T.....t.t.t......*=",
             "=....T.........T....=",
             "=.bb....~~~~.....bb.=",
             "=*.T....~~~~....T...=",
             "=...........$.......=",
             "=..T..bb.....bb..T..=",
             "=*..............T..*=",
             "=.kk...T...T....kk..=",
             "=..T......*.....T...=",
             "=.bb..T.......T..bb.=",
             "=*....$............*=",
             "=..T....bb.bb....T..=",
             "=...................=",
             "=h.h.h.h.h.h.h.h.h..=",
             "=====================",
         ]),
    dict(name="Shopping Mall", time=hunt(19), spared=5, light=COOL, floor=[0.88, 0.84, 0.78], walls=[0.8, 0.82, 0.88],
         seeker=seekers(5, 6, 3.1, 26, 6.0, 7, 30), colours={"furniture": [0.36, 0.56, 0.82]}, rows=[
             "#######################",
             "#B........*....P.....*#",
             "#.....................#",
             "#.ss.#..ss.#..ss.#.kk.#",
             "#*...#.....#.....#....#",
             "#.ss.#..ss.#..ss.#..$.#",
             "##.#####.#####.#####.##",
             "#.....................#",
             "#*..T..t.t..~..t.t..T.#",
             "#.........O.O........*#",
             "#..b.....$...........b#",
             "#*..T..t.t.....t.t..T.#",
             "#.....................#",
             "##.#####.#####.#####.##",
             "#.kk.#.ss..#..ss.#....#",
             "#*...#.....#.....#.cc.#",
             "#.kk.#.ss.*#..ss.#...*#",
             "#....#.....#.....#....#",
             "#.....................#",
             "#h.h.h.h.h.h.h.h.h....#",
             "#######################",
         ]),
    dict(name="Palace Gardens", time=hunt(20) - 3, spared=4, light=MORNING, floor=[0.56, 0.74, 0.44],
         walls=[0.86, 0.82, 0.74], seeker=seekers(5, 5, 3.9, 26, 6.0, 7, 30),
         colours={"wall": [0.82, 0.78, 0.7], "pillar": [0.9, 0.88, 0.82]}, rows=[
             "########################",
             "#B.........*....P.....*#",
             "#.O..................O.#",
             "#....bbbb.....bbbb.....#",
             "#*.b....b.....b....b..*#",
             "#..b.T..b..~..b..T.b...#",
             "#..b....b.....b....b...#",
             "#....bb.b.....b.bb.....#",
             "#........t.t.t.........#",
             "#*...o.....O.....o....*#",
             "#.........$............#",
             "#==.=====.....=====.===#",
             "#......T.........T.....#",
             "#.b.b.b.b..*..b.b.b.b..#",
             "#*.....................#",
             "#..k.k.....C.....k.k..*#",
             "#.....bbb.....bbb...$..#",
             "#..T..b.........b..T...#",
             "#*....b..t.t.t..b.....*#",
             "#......................#",
             "#.O..................O.#",
             "#h.h.h.h.h.h.h.h.h.....#",
             "#......................#",
             "########################",
         ]),
]


def build():
    return [level(**drawing) for drawing in LEVELS_DRAWN]


def text_of(lv):
    return json.dumps(lv, indent=1) + "\n"


if __name__ == "__main__":
    check = "--check" in sys.argv[1:]
    stale = []
    levels = build()
    os.makedirs("assets/Level", exist_ok=True)
    for n, lv in enumerate(levels, start=1):
        path = f"assets/Level/Level{n}.json"
        text = text_of(lv)
        old = open(path).read() if os.path.exists(path) else None
        if check:
            if old != text:
                stale.append(path)
            continue
        with open(path, "w") as f:
            f.write(text)
        print(f"Level{n}: {lv['name']}, {len(lv['hiders'])} hiders, {len(lv['patrolPoints'])} patrol points, "
              f"{len(lv['obstacles'])} obstacles")
    n = len(levels) + 1
    while os.path.exists(f"assets/Level/Level{n}.json"):
        stale.append(f"assets/Level/Level{n}.json (not drawn)")
        if not check:
            os.remove(f"assets/Level/Level{n}.json")
            stale.pop()
        n += 1
    if stale:
        print("not what tools/make-levels.py writes (run it and commit):\n  " + "\n  ".join(stale))
        sys.exit(1)
    if check:
        print(f"the {len(levels)} level templates are what tools/make-levels.py writes")
