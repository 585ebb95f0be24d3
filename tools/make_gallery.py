#!/usr/bin/env python3
"""Writes one HTML page with every screenshot of the host script runs, for a browser to open from disk.

Each folder of the runs folder (build/scripts/NAME/, made by tools/run_scripts.sh) holds the log of
one script; the host logs each shot it writes as
    desktop host: shot written to FILE at SECONDS s of SCREEN
and the page shows the shots in that order, script by script, each titled with its script, time and
screen. A shot held against its reference (tools/run_script_test.sh, the ctest entries Script/NAME)
that differs is logged as
    desktop host: shot FILE differs from its reference REF in N pixels; difference picture DIFF
and is shown with its reference and its difference picture (differing pixels magenta) beside it.
Image paths are relative to the page, so the folder can be moved as a whole (a reference outside it
is linked by its own path).

Usage: tools/make_gallery.py [RUNS_FOLDER]   (default build/scripts; writes RUNS_FOLDER/index.html)
"""

import html
import os
import re
import sys
import urllib.parse

SHOT = re.compile(r"desktop host: shot written to (.+) at ([0-9.]+) s of (.+)$")
DIFFERS = re.compile(r"desktop host: shot (.+) differs from its reference (.+) in ([0-9]+) pixels.*; "
                     r"difference picture (.+)$")


def differences_of(folder):
    """{shot path: (reference path, pixels, difference picture path)} of the shots that differed."""
    log = os.path.join(folder, "log.txt")
    found = {}
    if not os.path.isfile(log):
        return found
    with open(log, encoding="utf-8", errors="replace") as lines:
        for line in lines:
            match = DIFFERS.search(line.rstrip("\n"))
            if match:
                found[match.group(1)] = (match.group(2), match.group(3), match.group(4))
    return found


def shots_of(folder):
    """(path relative to the folder, seconds, screen) of each shot its log names, in log order."""
    log = os.path.join(folder, "log.txt")
    if not os.path.isfile(log):
        return []
    found = []
    with open(log, encoding="utf-8", errors="replace") as lines:
        for line in lines:
            match = SHOT.search(line.rstrip("\n"))
            if match:
                found.append((match.group(1), match.group(2), match.group(3)))
    return found


def link(path, base):
    """A page-relative link to the picture at `path`."""
    relative = os.path.relpath(path, base)
    return html.escape("/".join(urllib.parse.quote(part) for part in relative.split(os.sep)), True)


def figure(src, title):
    return '<figure><a href="%s"><img src="%s" alt="%s"></a><figcaption>%s</figcaption></figure>' % (
        src,
        src,
        html.escape(title, True),
        html.escape(title),
    )


def page(runs):
    parts = [
        "<!DOCTYPE html>",
        '<html><head><meta charset="utf-8"><title>Host script shots</title>',
        "<style>body{font-family:sans-serif;background:#222;color:#eee;margin:1em}"
        "figure{display:inline-block;margin:0 1em 1.5em 0;vertical-align:top}"
        "img{width:512px;height:384px;border:1px solid #666;background:#000}"
        "figcaption{font-size:14px;margin-top:4px}a{color:#9cf}</style></head><body>",
        "<h1>Host script shots</h1>",
    ]
    if not any(shots for _, _, shots in runs):
        parts.append("<p>No shots: no script run here logged one.</p>")
    for name, folder, shots in runs:
        if not shots:
            continue
        differences = differences_of(folder)
        parts.append('<h2 id="%s">%s</h2>' % (html.escape(name, True), html.escape(name)))
        base = os.path.dirname(folder) or "."
        for path, seconds, screen in shots:
            # The host writes a shot relative to the script's folder.
            title = "%s · %s s · %s" % (name, seconds, screen)
            parts.append(figure(link(os.path.join(folder, path), base), title))
            if path in differences:
                reference, pixels, diff = differences[path]
                parts.append(figure(link(reference, base), "%s · the reference" % path))
                parts.append(
                    figure(link(os.path.join(folder, diff), base), "%s · %s pixels differ" % (path, pixels))
                )
    parts.append("</body></html>")
    return "\n".join(parts) + "\n"


def main(argv):
    root = argv[1] if len(argv) > 1 else os.path.join("build", "scripts")
    if not os.path.isdir(root):
        print("make_gallery: no folder %s" % root, file=sys.stderr)
        return 1
    runs = []
    for name in sorted(os.listdir(root)):
        folder = os.path.join(root, name)
        # NAME.again is the second of two identical runs (run_scripts.sh --twice).
        if os.path.isdir(folder) and not name.endswith(".again"):
            runs.append((name, folder, shots_of(folder)))
    out = os.path.join(root, "index.html")
    with open(out, "w", encoding="utf-8") as f:
        f.write(page(runs))
    print("gallery of %d shots: %s" % (sum(len(s) for _, _, s in runs), out))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
