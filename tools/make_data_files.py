#!/usr/bin/env python3
"""Writes the small JSON data files the game reads from Resources/.

- "LocalAds.json": the promotion list shipped with the app, read when no download and no kept list
  parses. It has the members the promotion tables read and lists no app: we promote nothing of our
  own invention, so both lists are empty.
- "MoreApp.json": the More Games screen's shipped list, an array of entries: empty for the same reason.
- "levelvideodisplay.json": the video table, "Level1" to "Level50"; false everywhere, which is what the
  game does with no table (no level shows a video offer).
- "leveldisplaysequece.json" (the name as the game spells it): the display sequence, "Level1" to
  "Level20", each place showing its own view, the game's default order.

The output depends only on this file.

Usage: tools/make_data_files.py [--check]   (--check: exit 1 when Resources/ is out of date)
"""

import json
import os
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
RESOURCES = os.path.join(ROOT, "Resources")

VIDEO_LEVELS = 50
VIEWS = 20


def files():
    return {
        "LocalAds.json": {"more_apps": [], "primary_app": {"android": []}},
        "MoreApp.json": [],
        "levelvideodisplay.json": {"Level%d" % i: False for i in range(1, VIDEO_LEVELS + 1)},
        "leveldisplaysequece.json": {"Level%d" % i: i for i in range(1, VIEWS + 1)},
    }


def main():
    check = "--check" in sys.argv[1:]
    stale = []
    for name, content in files().items():
        path = os.path.join(RESOURCES, name)
        text = json.dumps(content, indent=1) + "\n"
        try:
            with open(path, encoding="utf-8") as f:
                current = f.read()
        except FileNotFoundError:
            current = None
        if current == text:
            continue
        stale.append(name)
        if not check:
            with open(path, "w", encoding="utf-8") as f:
                f.write(text)
    if check and stale:
        print("out of date: " + ", ".join(stale) + " (run tools/make_data_files.py)", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
