#!/usr/bin/env python3
"""Writes journals of made-up runs for the plot's benchmark and checks.

make_journals.py FOLDER RUNS SAMPLES [OBSERVERS]

Each run is a journal in the program's layout with its run record beside
it (observer, session, white luminance): OBSERVERS observers take turns,
three presets with whites of their own, chosen points spread about each
white.
"""
import json
import math
import os
import random
import sys

HEADER = ("run_start,sample,time_utc,start_u,start_v,chosen_u,chosen_v,x,y,white_u,white_v,radius,preset,"
          "in_gamut,in_circle,in_monitor,trial_start_u,trial_start_v,kind")
WHITES = [(0.1978, 0.4683, 0.02), (0.21, 0.48, 0.02), (0.19, 0.455, 0.03)]


def real(value):
    return format(value, ".17g")


def xy_of(u, v):
    d = 6 * u - 16 * v + 12
    return 9 * u / d, 4 * v / d


def journal(run, samples, rng):
    start = "2026-03-%02dT09:%02d:%02d.000Z" % (1 + run // 1440 % 28, run // 60 % 60, run % 60)
    lines = [HEADER]
    for n in range(1, samples + 1):
        preset = 1 + (n - 1) % len(WHITES)
        wu, wv, r = WHITES[preset - 1]
        cu, cv = wu + rng.gauss(0, 0.004), wv + rng.gauss(0, 0.006)
        su, sv = wu + rng.uniform(-0.05, 0.05), wv + rng.uniform(-0.05, 0.05)
        x, y = xy_of(cu, cv)
        inside = 1 if math.hypot(cu - wu, cv - wv) <= r else 0
        time = start[:-4] + "%03dZ" % (n % 1000)
        lines.append(",".join([start, str(n), time, real(su), real(sv), real(cu), real(cv), real(x), real(y),
                               real(wu), real(wv), real(r), str(preset), "1", str(inside), "1", real(su), real(sv),
                               "sample"]))
    return "\r\n".join(lines) + "\r\n"


def main():
    folder, runs, samples = sys.argv[1], int(sys.argv[2]), int(sys.argv[3])
    observers = int(sys.argv[4]) if len(sys.argv) > 4 else max(1, runs // 10)
    os.makedirs(folder, exist_ok=True)
    rng = random.Random(1942)
    for run in range(runs):
        name = os.path.join(folder, "run%05d.csv" % run)
        with open(name, "w", newline="") as f:
            f.write(journal(run, samples, rng))
        record = {"observer": "obs%02d" % (run % observers), "session": "s%d" % (run // observers + 1),
                  "white_luminance": 80.0}
        with open(name[:-4] + ".json", "w") as f:
            json.dump(record, f)


if __name__ == "__main__":
    main()
