#!/usr/bin/env python3
"""Writes the play areas' tile maps and the platform layer's small placeholder pictures.

Outputs (committed; running the script again rewrites them byte for byte):
  Resources/Phase1.tmx .. Phase5.tmx  the areas load their map by this bare name
  Resources/maps/tiles.png            the tileset picture the maps name
  Resources/skeletons/tiny.png        the page picture of the tiny skeleton's atlas

Every map is 32 x 24 tiles of 32 units (the 1024 x 768 design space) with one layer "Background".
Tileset (first gid 1):
  gid 1  floor
  gid 2  wall, property Wall = "true"
  gid 3  counter, property Wall = "false": still a wall, walls are found by the key alone
  gid 4  carpet, property Floor = "carpet" (walkable: it has properties but no "Wall")
Walls are 2 x 2 pillars on a lattice. A pillar is left out where it would touch (or lie next to) the
tile of any destination point or start place of that area, so every point stays walkable and the
floor stays connected; the script checks both and stops with an error otherwise.
Phase1, 3 and 5 store their layer as CSV, Phase2 and 4 as base64 of zlib data, so both readers run
on the shipped maps.

Usage: tools/make_maps.py [--check]   (--check: only verify that the committed files are current)
"""

import base64
import os
import struct
import sys
import zlib
from collections import deque

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
RESOURCES = os.path.join(ROOT, "Resources")

COLUMNS, ROWS, TILE = 32, 24, 32
FLOOR, WALL, COUNTER, CARPET = 1, 2, 3, 4

# Where characters must be able to stand, per area: every destination point (customer and worker
# spots) and the places where the area puts characters when it makes them. Positions are in the
# map's space, origin bottom-left.
AREA_POSITIONS = {
    1: [
        (359, 422), (297, 457), (504, 422), (445, 459), (648, 422), (600, 459), (137, 265), (137, 26),
        (504, 26), (808, 136), (896, 136), (974, 136), (904, 86), (537, 266), (472, 265), (121, 422),
        (199, 422), (408, 265), (56, 422), (615, 265), (665, 311), (841, 439), (887, 439), (1001, 439),
        (953, 439), (840, 410), (729, 426), (1022, 246), (760, 152), (864, 120), (151, 277), (168, 24),
        (764, 56), (744, 408), (744, 376), (840, 344), (888, 344), (745, 376),
        (1010, 246), (938, 426),  # customer spawn, doctor
    ],
    2: [
        (407, 534), (967, 423), (441, 295), (519, 295), (584, 296), (616, 521), (665, 503), (760, 523),
        (696, 497), (141, 295), (551, 295), (110, 116), (234, 534), (200, 485), (137, 425), (264, 423),
        (120, 118), (328, 152), (117, 441), (199, 440), (283, 439), (585, 211), (423, 104), (584, 70),
        (855, 123), (892, 165), (967, 122), (932, 164), (248, 160), (967, 85), (141, 229), (327, 116),
        (906, 86), (824, 84), (823, 486), (825, 438), (826, 391), (827, 344),
        (971, 423), (405, 534),  # servant, customer spawn
    ],
    3: [
        (1005, 360), (568, 107), (793, 87), (890, 87), (984, 87), (1021, 356), (90, 487), (360, 487),
        (606, 487), (77, 437), (346, 438), (603, 436), (104, 294), (72, 217), (72, 86), (264, 264),
        (393, 265), (218, 119), (418, 121), (200, 19), (283, 19), (363, 19), (424, 19), (647, 265),
        (777, 418), (777, 419), (841, 419), (841, 418), (841, 417), (953, 486), (474, 21), (537, 21),
        (824, 290), (905, 290), (967, 291), (953, 404), (569, 200), (646, 200), (696, 214), (696, 166),
        (696, 118),
        (568, 108),  # doctor
    ],
    4: [
        (745, 533), (681, 152), (664, 248), (713, 248), (761, 248), (840, 248), (1018, 326), (42, 470),
        (198, 471), (198, 421), (40, 423), (119, 372), (118, 180), (325, 73), (253, 24), (504, 71),
        (449, 24), (360, 152), (295, 152), (392, 152), (456, 152), (422, 152), (327, 152), (264, 153),
        (400, 443), (399, 442), (513, 442), (484, 442), (697, 52), (776, 53), (839, 53), (916, 53),
        (920, 73), (927, 102), (920, 106), (793, 409), (920, 426), (598, 300), (598, 360), (598, 420),
        (598, 460), (648, 300), (648, 340), (648, 380), (648, 420), (648, 460),
        (677, 147),  # teacher
    ],
    5: [
        (407, 534), (918, 310), (505, 490), (504, 570), (505, 630), (57, 488), (85, 442), (361, 518),
        (361, 488), (183, 518), (184, 475), (614, 464), (680, 464), (777, 489), (856, 489), (938, 489),
        (426, 329), (600, 328), (312, 310), (261, 311), (712, 309), (760, 310), (72, 216), (102, 217),
        (168, 216), (137, 217), (250, 120), (276, 55), (441, 90), (393, 88), (618, 86), (667, 86),
        (776, 25), (712, 22), (384, 232), (290, 232), (653, 262), (759, 262), (1020, 470), (58, 154),
        (120, 167), (259, 120), (313, 120), (660, 262), (951, 329), (795, 391), (794, 359), (794, 327),
        (827, 344), (967, 423),
        (503, 632),  # kid spawn (the baby-sitter starts on point 1)
    ],
}

CSV_AREAS = {1, 3, 5}


def tile_for(x, y):
    """The tile under a position, as the characters compute it (truncation toward zero)."""
    return int(x / TILE), int((ROWS * TILE - y) / TILE)


def build_layer(area):
    protected = {tile_for(x, y) for x, y in AREA_POSITIONS[area]}
    for column, row in protected:
        if not (0 <= column < COLUMNS and 0 <= row < ROWS):
            sys.exit("area %d: a position lies outside the map (tile %d, %d)" % (area, column, row))
    grid = [[FLOOR] * COLUMNS for _ in range(ROWS)]
    # A carpet band across the middle: walkable tiles that do carry properties.
    for column in range(COLUMNS):
        grid[11][column] = CARPET
    pillar = 0
    for top in range(2, ROWS - 1, 5):
        for left in range(2 + (area % 3), COLUMNS - 1, 5):
            cells = [(left + dx, top + dy) for dx in (0, 1) for dy in (0, 1)]
            near = any(abs(c - pc) <= 1 and abs(r - pr) <= 1 for c, r in cells for pc, pr in protected)
            if near or any(not (0 <= c < COLUMNS and 0 <= r < ROWS) for c, r in cells):
                continue
            kind = COUNTER if pillar % 3 == 2 else WALL
            for c, r in cells:
                grid[r][c] = kind
            pillar += 1
    check_layer(area, grid, protected)
    return grid


def check_layer(area, grid, protected):
    walkable = lambda c, r: grid[r][c] not in (WALL, COUNTER)
    for column, row in protected:
        if not walkable(column, row):
            sys.exit("area %d: tile %d, %d is a wall" % (area, column, row))
    start = next(iter(sorted(protected)))
    seen = {start}
    todo = deque([start])
    while todo:
        c, r = todo.popleft()
        for nc, nr in ((c + 1, r), (c, r + 1), (c - 1, r), (c, r - 1)):
            if 0 <= nc < COLUMNS and 0 <= nr < ROWS and (nc, nr) not in seen and walkable(nc, nr):
                seen.add((nc, nr))
                todo.append((nc, nr))
    cut_off = sorted(protected - seen)
    if cut_off:
        sys.exit("area %d: tiles %s cannot be reached" % (area, cut_off))
    if not any(cell in (WALL, COUNTER) for row in grid for cell in row):
        sys.exit("area %d: no walls at all" % area)
    if not any(cell == COUNTER for row in grid for cell in row):
        sys.exit("area %d: no counter tile (Wall = \"false\")" % area)


def layer_data(area, grid):
    if area in CSV_AREAS:
        rows = [",".join(str(v) for v in row) for row in grid]
        return '  <data encoding="csv">\n' + ",\n".join(rows) + "\n</data>\n"
    raw = b"".join(struct.pack("<I", v) for row in grid for v in row)
    text = base64.b64encode(zlib.compress(raw, 9)).decode("ascii")
    return '  <data encoding="base64" compression="zlib">\n   ' + text + "\n  </data>\n"


def tmx_text(area):
    grid = build_layer(area)
    return (
        '<?xml version="1.0" encoding="UTF-8"?>\n'
        '<map version="1.10" orientation="orthogonal" renderorder="right-down" width="%d" height="%d"'
        ' tilewidth="%d" tileheight="%d" infinite="0">\n' % (COLUMNS, ROWS, TILE, TILE)
        + " <properties>\n"
        '  <property name="Area" type="int" value="%d"/>\n' % area
        + " </properties>\n"
        ' <tileset firstgid="1" name="tiles" tilewidth="32" tileheight="32" tilecount="4" columns="4">\n'
        '  <image source="maps/tiles.png" width="128" height="32"/>\n'
        '  <tile id="1">\n   <properties>\n    <property name="Wall" value="true"/>\n   </properties>\n  </tile>\n'
        '  <tile id="2">\n   <properties>\n    <property name="Wall" value="false"/>\n   </properties>\n  </tile>\n'
        '  <tile id="3">\n   <properties>\n    <property name="Floor" value="carpet"/>\n   </properties>\n  </tile>\n'
        " </tileset>\n"
        ' <layer id="1" name="Background" width="%d" height="%d">\n' % (COLUMNS, ROWS)
        + layer_data(area, grid)
        + " </layer>\n"
        "</map>\n"
    )


def png_bytes(width, height, pixel):
    """An RGBA PNG; pixel(x, y) gives (r, g, b, a)."""
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    rows = b"".join(b"\x00" + b"".join(bytes(pixel(x, y)) for x in range(width)) for y in range(height))
    header = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(rows, 9)) + chunk(b"IEND", b"")


def tileset_png():
    colours = [(200, 200, 200, 255), (60, 60, 70, 255), (150, 100, 50, 255), (190, 60, 60, 255)]
    return png_bytes(128, 32, lambda x, y: colours[x // 32])


def skeleton_png():
    # Two 32 x 32 regions: a round head on the left, a square body on the right.
    def pixel(x, y):
        if x < 32:
            inside = (x - 15.5) ** 2 + (y - 15.5) ** 2 <= 15 ** 2
            return (240, 200, 160, 255) if inside else (0, 0, 0, 0)
        return (80, 140, 220, 255)

    return png_bytes(64, 32, pixel)


def outputs():
    files = {os.path.join(RESOURCES, "Phase%d.tmx" % area): tmx_text(area).encode("utf-8") for area in range(1, 6)}
    files[os.path.join(RESOURCES, "maps", "tiles.png")] = tileset_png()
    files[os.path.join(RESOURCES, "skeletons", "tiny.png")] = skeleton_png()
    return files


def main():
    check = "--check" in sys.argv[1:]
    stale = []
    for path, data in sorted(outputs().items()):
        current = open(path, "rb").read() if os.path.exists(path) else None
        if current == data:
            continue
        if check:
            stale.append(os.path.relpath(path, ROOT))
            continue
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "wb") as out:
            out.write(data)
        print("wrote", os.path.relpath(path, ROOT))
    if stale:
        sys.exit("out of date: " + ", ".join(stale))


if __name__ == "__main__":
    main()
