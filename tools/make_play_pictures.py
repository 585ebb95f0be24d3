#!/usr/bin/env python3
"""Regenerates the picture lists of Classes/areas/PlayPictures.cpp from the level-30 plays.

A play scene reads ahead, as it is entered, the pictures its play shows later (the need bubbles, the
activity popups, the finish popup), so no frame of play decodes a file. This tool finds them: it runs
the play benchmark (bench/play_bench.cpp, an optimised build) with PLAY_BENCH_COLD=1, which drops
what the scene read ahead, and PLAY_BENCH_PICTURES=1, which lists every picture read after the
scene is entered, once with the sandbox's own draws and once for each extra seed (PLAY_BENCH_SEED),
since the draws pick the customers' needs and some activities' pictures. Each area's list is the
union over the runs; what every area reads goes into kShared, the rest into the area's table, each
sorted. Only the tables' bodies are rewritten.

    cmake -S . -B build/bench -G Ninja -DCMAKE_BUILD_TYPE=Release && cmake --build build/bench -j 8
    tools/make_play_pictures.py                  # rewrites the lists
    tools/make_play_pictures.py --check          # exit 1 when they would change

Options: --bench PATH (default build/bench/benchmarks), --seeds N (extra seeds 1..N, default 16),
--jobs N (runs at once, default 4). A play that does not reach its finish popup is an error: its
list would be short.

The areas' tests (tests/areas/play_pictures_test.cpp) play each level 30 with the lists in place and
fail on any picture read during play, so a list cannot go stale unseen; this tool is how they are
brought up to date.
"""
import argparse
import concurrent.futures
import os
import re
import subprocess
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
SOURCE = os.path.join(ROOT, "Classes", "areas", "PlayPictures.cpp")
RESOURCES = os.path.join(ROOT, "Resources")
# Benchmark name, table in PlayPictures.cpp.
AREAS = [("Hospital", "kHospital"), ("MomCare", "kMomCare"), ("Delivery", "kDelivery"),
         ("PlayHouse", "kPlayHouse"), ("KidsPark", "kKidsPark")]


def run_plays(bench, seed):
    env = dict(os.environ, PLAY_BENCH_COLD="1", PLAY_BENCH_PICTURES="1")
    env.pop("PLAY_BENCH_SEED", None)
    if seed is not None:
        env["PLAY_BENCH_SEED"] = str(seed)
    done = subprocess.run([bench, "--benchmark_filter=BM_Play.*Level30"], env=env, capture_output=True,
                          text=True, check=False)
    if done.returncode != 0:
        raise RuntimeError("%s failed (seed %s):\n%s" % (bench, seed, done.stderr[-2000:]))
    read = {area: set() for area, _ in AREAS}
    for line in done.stderr.splitlines():
        parts = line.split(" ")
        if len(parts) >= 5 and parts[0] == "picture" and parts[1] in read:
            path = " ".join(parts[3:-1])
            if not path.startswith(RESOURCES + "/"):
                continue  # downloads and other files outside the game's own pictures
            read[parts[1]].add(os.path.relpath(path, RESOURCES))
    unfinished = []
    for area, _ in AREAS:
        result = re.search(r"BM_Play%sLevel30\S*.*?finished=(\d)" % area, done.stdout)
        if not result or result.group(1) != "1":
            unfinished.append(area)
    if unfinished:
        raise RuntimeError("seed %s: no finish popup in %s" % (seed, ", ".join(unfinished)))
    return read


def table_body(names):
    return "".join('    "%s",\n' % name for name in sorted(names))


def rewrite(text, table, names):
    pattern = re.compile(r"(const char\* const %s\[\] = \{\n)(.*?)(\};)" % table, re.S)
    if not pattern.search(text):
        raise RuntimeError("no table %s in %s" % (table, SOURCE))
    return pattern.sub(lambda m: m.group(1) + table_body(names) + m.group(3), text, count=1)


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--bench", default=os.path.join(ROOT, "build", "bench", "benchmarks"))
    parser.add_argument("--seeds", type=int, default=16)
    parser.add_argument("--jobs", type=int, default=4)
    parser.add_argument("--check", action="store_true")
    args = parser.parse_args()
    if not os.access(args.bench, os.X_OK):
        sys.exit("no benchmark program at %s (build the optimised build first)" % args.bench)

    seeds = [None] + list(range(1, args.seeds + 1))
    read = {area: set() for area, _ in AREAS}
    try:
        with concurrent.futures.ThreadPoolExecutor(max_workers=max(1, args.jobs)) as pool:
            for result in pool.map(lambda seed: run_plays(args.bench, seed), seeds):
                for area, names in result.items():
                    read[area] |= names
    except RuntimeError as error:
        sys.exit(str(error))

    shared = set.intersection(*(read[area] for area, _ in AREAS))
    with open(SOURCE, encoding="utf-8") as f:
        old = f.read()
    new = rewrite(old, "kShared", shared)
    for area, table in AREAS:
        new = rewrite(new, table, read[area] - shared)
    counts = ", ".join("%s %d" % (area, len(read[area])) for area, _ in AREAS)
    if new == old:
        print("play pictures up to date (%s)" % counts)
        return 0
    if args.check:
        print("play pictures out of date (%s): run tools/make_play_pictures.py" % counts)
        return 1
    with open(SOURCE, "w", encoding="utf-8") as f:
        f.write(new)
    print("play pictures rewritten (%s)" % counts)
    return 0


if __name__ == "__main__":
    sys.exit(main())
