#!/usr/bin/env python3
"""Writes the project's placeholder assets into Resources/ from tools/placeholders.csv.

We have none of the original pictures, so every picture the code names is a small generated PNG of
the right size: a flat colour in an alpha shape, with its short name in its top-left corner (the file
name in capitals, in a 5 x 7 font, ink only where the shape is opaque). The colour tells kinds
apart: bars green, buttons yellow, bubbles pink, people orange, tools blue, stations violet (by
words of the file name, KINDS); other pictures take a colour from their name, so neighbours differ.
Sheet frames carry no name, so frames of one size still share a tile. Rows
that name a sheet become frames of that sheet plist instead of files; frames of equal size and
shape share one tile of the sheet's texture, which keeps the sheets small. Sound rows become
zero-byte files, particle rows copies of one generic emitter.

Manifest columns: name, width, height, shape, sheet, note, colour
  name   a file or frame name; {1..6} and {a,b,c} expand (all combinations)
  shape  full (default), ellipse, ring, empty, left, right, top, bottom, particle, sound
  sheet  the sheet plist the frame belongs to; empty for a standalone file
  colour optional #rrggbb or #rrggbbaa (alpha) for a standalone picture, in place of the one taken
         from its name: a dark see-through cover, say
Lines starting with '#' are comments. The script is idempotent: files are rewritten only when their
bytes change, and outputs it made before that the manifest no longer names are removed (the list
is kept in Resources/.placeholders).

Usage: tools/make_placeholders.py [--check]   (--check: exit 1 when Resources/ is out of date)
"""

import colorsys
import csv
import hashlib
import itertools
import os
import re
import struct
import sys
import zlib

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
RESOURCES = os.path.join(ROOT, "Resources")
MANIFEST = os.path.join(ROOT, "tools", "placeholders.csv")
RECORD = os.path.join(RESOURCES, ".placeholders")
SHAPES = {"full", "ellipse", "ring", "empty", "left", "right", "top", "bottom", "particle", "sound"}
SHEET_WIDTH = 1024


def expand(name):
    """All names a pattern stands for: {1..3} is a number range, {a,b} a list."""
    parts = re.split(r"(\{[^}]*\})", name)
    choices = []
    for part in parts:
        if part.startswith("{") and part.endswith("}"):
            body = part[1:-1]
            match = re.fullmatch(r"(-?\d+)\.\.(-?\d+)", body)
            if match:
                lo, hi = int(match.group(1)), int(match.group(2))
                choices.append([str(i) for i in range(lo, hi + 1)])
            else:
                choices.append(body.split(","))
        else:
            choices.append([part])
    return ["".join(c) for c in itertools.product(*choices)]


# Kinds of picture told apart by hue: the first pattern the file name matches (case-insensitive).
KINDS = [
    ("bar", r"progress|bar\b|bar_|bar\.|progressbar|meter", 0.33),       # greens
    ("button", r"button|btn|_next|retry|replay|_play|close|switch", 0.13),  # yellows
    ("bubble", r"popup_|thinking|bubble|hitpopup|_popup\d", 0.88),          # pinks
    ("customer", r"character|charactor|_char_|baby|kid|mom|mother|mamma|customer|doctor|nurse|teacher"
     r"|servant|worker|sitter|vevivo|zazor|dudodu|fingure|hand", 0.07),     # skin and oranges
    ("tool", r"tool|item|injection|cotton|medicine|machine|syringe|cream|probe|towel|soap|bottle", 0.58),
    ("station", r"chair|bed|counter|stand|cupboard|table|shelf|tray|box|station|cabinet", 0.75),
]


def colour_of(name):
    digest = hashlib.md5(name.encode("utf-8")).digest()
    base = os.path.basename(name).lower()
    for _, pattern, hue in KINDS:
        if re.search(pattern, base):
            # The kind's hue, a little of it and of the lightness taken from the name so neighbours differ.
            h = (hue + (digest[0] % 21 - 10) / 400.0) % 1.0
            light = 0.45 + (digest[1] % 20) / 100.0
            sat = 0.55 + (digest[2] % 30) / 100.0
            return tuple(int(round(c * 255)) for c in colorsys.hls_to_rgb(h, light, sat))
    # Other pictures: a colour from the name, kept away from black so tinted drawing stays visible.
    return tuple(64 + digest[i] % 192 for i in range(3))


# 5 x 7 capitals, digits and a few signs; each glyph is 7 rows of 5 bits written as '#' and '.'.
GLYPHS = {
"A": ".###. #...# #...# ##### #...# #...# #...#",
"B": "####. #...# #...# ####. #...# #...# ####.",
"C": ".###. #...# #.... #.... #.... #...# .###.",
"D": "####. #...# #...# #...# #...# #...# ####.",
"E": "##### #.... #.... ####. #.... #.... #####",
"F": "##### #.... #.... ####. #.... #.... #....",
"G": ".###. #...# #.... #.### #...# #...# .####",
"H": "#...# #...# #...# ##### #...# #...# #...#",
"I": ".###. ..#.. ..#.. ..#.. ..#.. ..#.. .###.",
"J": "..### ...#. ...#. ...#. ...#. #..#. .##..",
"K": "#...# #..#. #.#.. ##... #.#.. #..#. #...#",
"L": "#.... #.... #.... #.... #.... #.... #####",
"M": "#...# ##.## #.#.# #.#.# #...# #...# #...#",
"N": "#...# #...# ##..# #.#.# #..## #...# #...#",
"O": ".###. #...# #...# #...# #...# #...# .###.",
"P": "####. #...# #...# ####. #.... #.... #....",
"Q": ".###. #...# #...# #...# #.#.# #..#. .##.#",
"R": "####. #...# #...# ####. #.#.. #..#. #...#",
"S": ".#### #.... #.... .###. ....# ....# ####.",
"T": "##### ..#.. ..#.. ..#.. ..#.. ..#.. ..#..",
"U": "#...# #...# #...# #...# #...# #...# .###.",
"V": "#...# #...# #...# #...# #...# .#.#. ..#..",
"W": "#...# #...# #...# #.#.# #.#.# #.#.# .#.#.",
"X": "#...# #...# .#.#. ..#.. .#.#. #...# #...#",
"Y": "#...# #...# .#.#. ..#.. ..#.. ..#.. ..#..",
"Z": "##### ....# ...#. ..#.. .#... #.... #####",
"0": ".###. #...# #..## #.#.# ##..# #...# .###.",
"1": "..#.. .##.. ..#.. ..#.. ..#.. ..#.. .###.",
"2": ".###. #...# ....# ...#. ..#.. .#... #####",
"3": "####. ....# ....# .###. ....# ....# ####.",
"4": "...#. ..##. .#.#. #..#. ##### ...#. ...#.",
"5": "##### #.... ####. ....# ....# #...# .###.",
"6": ".###. #.... #.... ####. #...# #...# .###.",
"7": "##### ....# ...#. ..#.. .#... .#... .#...",
"8": ".###. #...# #...# .###. #...# #...# .###.",
"9": ".###. #...# #...# .#### ....# ....# .###.",
"_": "..... ..... ..... ..... ..... ..... #####",
"-": "..... ..... ..... .###. ..... ..... .....",
".": "..... ..... ..... ..... ..... .##.. .##..",
" ": "..... ..... ..... ..... ..... ..... .....",
}


def label_of(name):
    """The short name a picture shows: its file name without the extension, in capitals."""
    text = os.path.splitext(os.path.basename(name))[0].upper()
    return "".join(c if c in GLYPHS else "-" for c in text)


def label_pixels(text, width, height, shape="full"):
    """{(x, y)} of the label's ink, inside the picture's top-left third (just inside the rim of a round
    one, in the opaque half of a half shape): the middle stays free for the texts the game puts on its
    pictures, and a picture drawn as a scale-nine sprite keeps its corner unstretched. Twice the font's size where six letters fit so, else its size; the name wraps onto
    as many lines as the corner holds and is cut after them."""
    ox, oy = 2, 2
    room_w, room_h = width // 3 - 2, height // 3 - 2
    if shape in ("ellipse", "ring"):  # the corner is transparent: start inside the rim
        ox, oy, room_w, room_h = width // 5, height // 5, width * 3 // 5 - 2, height // 4
    elif shape == "bottom":
        oy = height // 2 + 2
    elif shape == "right":
        ox = width // 2 + 2
    scale = 2 if room_w >= 6 * 12 and room_h >= 16 else 1
    per_line = (room_w + scale) // (6 * scale)
    lines = room_h // (8 * scale)
    if per_line < 1 or lines < 1:
        return set()
    ink = set()
    for i, char in enumerate(text[:per_line * lines]):
        row, column = divmod(i, per_line)
        for gy, bits in enumerate(GLYPHS[char].split()):
            for gx, bit in enumerate(bits):
                if bit != "#":
                    continue
                for dy in range(scale):
                    for dx in range(scale):
                        ink.add((ox + (column * 6 + gx) * scale + dx, oy + (row * 8 + gy) * scale + dy))
    return ink


def ink_of(colour):
    """Dark ink on a light picture, light ink on a dark one."""
    luminance = 0.3 * colour[0] + 0.59 * colour[1] + 0.11 * colour[2]
    return (24, 24, 32) if luminance > 110 else (235, 235, 240)


def inside(shape, x, y, w, h):
    """Whether pixel (x, y) (from the top left) is opaque in the shape."""
    if shape in ("full", "particle"):
        return True
    if shape == "empty":
        return False
    if shape == "left":
        return x < w // 2
    if shape == "right":
        return x >= w // 2
    if shape == "top":
        return y < h // 2
    if shape == "bottom":
        return y >= h // 2
    # Ellipse and ring: pixel centres against the inscribed ellipse.
    nx = (x + 0.5 - w / 2.0) / (w / 2.0)
    ny = (y + 0.5 - h / 2.0) / (h / 2.0)
    r = nx * nx + ny * ny
    if shape == "ellipse":
        return r <= 1.0
    return 0.25 <= r <= 1.0  # ring: the band between half and full radius


def png_bytes(width, height, pixel_rows):
    """An RGBA8 PNG; pixel_rows yields one bytes object of width*4 bytes per row."""
    raw = b"".join(b"\x00" + row for row in pixel_rows)

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(raw, 9)) +
            chunk(b"IEND", b""))


def parse_colour(text, name):
    if not text:
        return None
    match = re.fullmatch(r"#([0-9a-fA-F]{6})([0-9a-fA-F]{2})?", text)
    if not match:
        raise SystemExit("placeholders: bad colour %r for %s" % (text, name))
    digits = match.group(1) + (match.group(2) or "ff")
    return tuple(int(digits[i:i + 2], 16) for i in range(0, 8, 2))


def picture_rows(width, height, shape, colour, label=""):
    opaque = bytes(colour) + (b"" if len(colour) == 4 else b"\xff")
    ink = bytes(ink_of(colour)) + opaque[3:4]
    clear = b"\x00\x00\x00\x00"
    marks = {}
    for x, y in label_pixels(label, width, height, shape) if label else ():
        marks.setdefault(y, []).append(x)
    full_row = opaque * width
    for y in range(height):
        if shape in ("full", "particle"):
            row = bytearray(full_row)
        else:
            row = bytearray(b"".join(opaque if inside(shape, x, y, width, height) else clear for x in range(width)))
        for x in marks.get(y, ()):
            if row[x * 4 + 3]:
                row[x * 4:x * 4 + 4] = ink
        yield bytes(row)


def make_picture(width, height, shape, colour, label=""):
    return png_bytes(width, height, picture_rows(width, height, shape, colour, label))


def pack_sheet(tiles):
    """Shelf packing: {key: (w, h)} -> ({key: (x, y)}, width, height), 2-pixel gaps."""
    positions = {}
    x = y = shelf = 0
    width = 0
    for key, (w, h) in sorted(tiles.items(), key=lambda kv: (-kv[1][1], kv[0])):
        if x > 0 and x + w + 2 > SHEET_WIDTH:
            x, y, shelf = 0, y + shelf + 2, 0
        positions[key] = (x, y)
        x += w + 2
        shelf = max(shelf, h)
        width = max(width, x)
    return positions, max(1, width), max(1, y + shelf)


def xml_escape(text):
    return text.replace("&", "&amp;").replace("<", "&lt;").replace(">", "&gt;")


def sheet_plist(texture_name, frames):
    """frames: [(name, x, y, w, h)] in name order."""
    lines = ['<?xml version="1.0" encoding="UTF-8"?>',
             '<!DOCTYPE plist PUBLIC "-//Apple//DTD PLIST 1.0//EN" "http://www.apple.com/DTDs/PropertyList-1.0.dtd">',
             '<plist version="1.0">', "<dict>", "<key>frames</key>", "<dict>"]
    for name, x, y, w, h in frames:
        lines.append("<key>%s</key><dict><key>frame</key><string>{{%d,%d},{%d,%d}}</string></dict>" %
                     (xml_escape(name), x, y, w, h))
    lines += ["</dict>", "<key>metadata</key>", "<dict>", "<key>format</key><integer>2</integer>",
              "<key>textureFileName</key><string>%s</string>" % xml_escape(texture_name), "</dict>", "</dict>",
              "</plist>", ""]
    return "\n".join(lines).encode("utf-8")


def particle_plist(texture_name):
    """A small burst with a finite duration, so systems that remove themselves when done do."""
    values = [
        ("angle", 90.0), ("angleVariance", 180.0), ("blendFuncDestination", 771), ("blendFuncSource", 1),
        ("duration", 0.5), ("emitterType", 0), ("finishColorAlpha", 0.0), ("finishColorBlue", 1.0),
        ("finishColorGreen", 1.0), ("finishColorRed", 1.0), ("finishParticleSize", 8.0),
        ("finishParticleSizeVariance", 0.0), ("gravityx", 0.0), ("gravityy", -200.0), ("maxParticles", 30),
        ("particleLifespan", 0.8), ("particleLifespanVariance", 0.2), ("radialAccelVariance", 0.0),
        ("radialAcceleration", 0.0), ("rotationEnd", 0.0), ("rotationStart", 0.0), ("sourcePositionVariancex", 10.0),
        ("sourcePositionVariancey", 10.0), ("sourcePositionx", 0.0), ("sourcePositiony", 0.0), ("speed", 150.0),
        ("speedVariance", 50.0), ("startColorAlpha", 1.0), ("startColorBlue", 0.4), ("startColorGreen", 0.8),
        ("startColorRed", 1.0), ("startParticleSize", 24.0), ("startParticleSizeVariance", 8.0),
        ("tangentialAccelVariance", 0.0), ("tangentialAcceleration", 0.0), ("textureFileName", texture_name),
    ]
    lines = ['<?xml version="1.0" encoding="UTF-8"?>',
             '<!DOCTYPE plist PUBLIC "-//Apple//DTD PLIST 1.0//EN" "http://www.apple.com/DTDs/PropertyList-1.0.dtd">',
             '<plist version="1.0">', "<dict>"]
    for key, value in values:
        if isinstance(value, str):
            lines.append("<key>%s</key><string>%s</string>" % (key, xml_escape(value)))
        elif isinstance(value, int):
            lines.append("<key>%s</key><integer>%d</integer>" % (key, value))
        else:
            lines.append("<key>%s</key><real>%g</real>" % (key, value))
    lines += ["</dict>", "</plist>", ""]
    return "\n".join(lines).encode("utf-8")


def read_manifest(path):
    rows = []
    with open(path, newline="", encoding="utf-8") as handle:
        lines = [line for line in handle if line.strip() and not line.lstrip().startswith("#")]
    for number, row in enumerate(csv.reader(lines), 1):
        row = [cell.strip() for cell in row] + [""] * 7
        name, width, height, shape, sheet = row[:5]
        colour = parse_colour(row[6], name)
        if colour and sheet:
            raise SystemExit("placeholders: %s: a colour is for standalone pictures only" % name)
        if name == "name":
            continue  # header
        shape = shape or "full"
        if shape not in SHAPES:
            raise SystemExit("placeholders: unknown shape %r for %s" % (shape, name))
        if shape == "sound" or name.endswith(".mp3"):
            shape, width, height = "sound", "0", "0"
        if shape == "particle" and not width:
            width = height = "32"
        try:
            w, h = int(width), int(height)
        except ValueError:
            raise SystemExit("placeholders: bad size for %s" % name)
        if shape != "sound" and (w < 1 or h < 1 or w > 2048 or h > 2048):
            raise SystemExit("placeholders: size out of range for %s" % name)
        for expanded in expand(name):
            rows.append((expanded, w, h, shape, sheet, colour))
    return rows


def build(rows):
    """Every output file: {relative path: bytes}."""
    outputs = {}
    sheets = {}
    seen = {}
    for name, w, h, shape, sheet, colour in rows:
        key = (sheet, name)
        if key in seen:
            if seen[key] != (w, h, shape, colour):
                raise SystemExit("placeholders: %s is listed twice with different sizes" % name)
            continue
        seen[key] = (w, h, shape, colour)
        if sheet:
            sheets.setdefault(sheet, []).append((name, w, h, shape))
        elif shape == "sound":
            outputs[name] = b""
        elif shape == "particle":
            texture = "particle_dot.png"
            outputs[name] = particle_plist(texture)
            outputs.setdefault(texture, make_picture(32, 32, "ellipse", (255, 255, 255)))
        else:
            # A picture given its colour is a cover or a dimming: no name over the screen it darkens.
            outputs[name] = make_picture(w, h, shape, colour or colour_of(name), "" if colour else label_of(name))
    for sheet, frames in sheets.items():
        base = sheet[:-len(".plist")] if sheet.endswith(".plist") else sheet
        texture_name = os.path.basename(base) + ".png"
        tiles = {(w, h, shape): (w, h) for _, w, h, shape in frames}
        positions, tw, th = pack_sheet(tiles)
        pixels = [bytearray(tw * 4) for _ in range(th)]
        colour = colour_of(sheet)
        for (w, h, shape), (x0, y0) in positions.items():
            rows_of_tile = picture_rows(w, h, shape, colour)
            for dy, row in enumerate(rows_of_tile):
                pixels[y0 + dy][x0 * 4:(x0 + w) * 4] = row
        outputs[os.path.join(os.path.dirname(sheet), texture_name)] = png_bytes(tw, th, (bytes(r) for r in pixels))
        listed = sorted((name, positions[(w, h, shape)][0], positions[(w, h, shape)][1], w, h)
                        for name, w, h, shape in frames)
        outputs[sheet] = sheet_plist(texture_name, listed)
    return outputs


def main():
    check = "--check" in sys.argv[1:]
    outputs = build(read_manifest(MANIFEST))
    previous = set()
    if os.path.exists(RECORD):
        with open(RECORD, encoding="utf-8") as handle:
            previous = {line.rstrip("\n") for line in handle if line.strip()}
    changed = []
    for rel, data in sorted(outputs.items()):
        path = os.path.join(RESOURCES, rel)
        current = None
        if os.path.exists(path):
            with open(path, "rb") as handle:
                current = handle.read()
        if current != data:
            changed.append(rel)
            if not check:
                os.makedirs(os.path.dirname(path), exist_ok=True)
                with open(path, "wb") as handle:
                    handle.write(data)
    stale = sorted(previous - set(outputs))
    for rel in stale:
        path = os.path.join(RESOURCES, rel)
        if os.path.exists(path):
            changed.append(rel)
            if not check:
                os.remove(path)
    record = "".join(rel + "\n" for rel in sorted(outputs))
    if not check:
        with open(RECORD, "w", encoding="utf-8") as handle:
            handle.write(record)
    if check:
        if changed:
            print("placeholders out of date: %s%s" % (", ".join(changed[:10]), " ..." if len(changed) > 10 else ""))
            return 1
        return 0
    print("placeholders: %d outputs, %d written or removed" % (len(outputs), len(changed)))
    return 0


if __name__ == "__main__":
    sys.exit(main())
