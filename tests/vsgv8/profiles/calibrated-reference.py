#!/usr/bin/python3
"""Argyll's forward lookup of a profile that carries calibration curves, as
the reference file of make-profiles.sh, but for the levels the monitor
receives: the drives are looked up, and so are the drives that the curves
turn into the eight 8-bit levels around each drive's received value.

Usage: calibrated-reference.py PROFILE CALIBRATION.cal OUTPUT
"""
import bisect
import math
import random
import subprocess
import sys

profile, calibration, output = sys.argv[1:4]

# The curves as Argyll wrote them: equally spaced entries, read linearly.
rows = []
data = False
for line in open(calibration):
    words = line.split()
    if words[:1] == ["BEGIN_DATA"]:
        data = True
    elif words[:1] == ["END_DATA"]:
        data = False
    elif data and len(words) == 4:
        rows.append([float(w) for w in words])
inputs = [r[0] for r in rows]
curves = [[r[1 + c] for r in rows] for c in range(3)]


def curve(c, x):
    i = min(max(bisect.bisect_right(inputs, x) - 1, 0), len(inputs) - 2)
    t = (x - inputs[i]) / (inputs[i + 1] - inputs[i])
    return curves[c][i] + t * (curves[c][i + 1] - curves[c][i])


def drive_of(c, y):
    """The drive the (rising) curve turns into y, by bisection."""
    low, high = 0.0, 1.0
    for _ in range(60):
        middle = (low + high) / 2
        if curve(c, middle) < y:
            low = middle
        else:
            high = middle
    return (low + high) / 2


def forward(rgbs):
    text = "".join("%.10f %.10f %.10f\n" % tuple(rgb) for rgb in rgbs)
    run = subprocess.run(["xicclu", "-v0", "-ff", "-ia", "-pX", profile], input=text, capture_output=True,
                         text=True, check=True)
    return [[float(v) / 100 for v in row.split()[:3]] for row in run.stdout.splitlines() if row.strip()]


random.seed(1818)
cases = []
while len(cases) < 200:
    drive = [random.uniform(0.02, 0.98) for _ in range(3)]
    received = [curve(c, drive[c]) for c in range(3)]
    # Not within a tenth of a level of an 8-bit level (see make-profiles.sh).
    if all(0.1 < (v * 255) % 1 < 0.9 for v in received):
        cases.append((drive, received))
lookups = [[1, 1, 1]]
for drive, received in cases:
    lookups.append(drive)
    codes = [int(v * 255) for v in received]
    for k in range(8):
        lookups.append([drive_of(c, (codes[c] + (k >> (2 - c) & 1)) / 255) for c in range(3)])
xyz = forward(lookups)
fmt = lambda c: "%.8f %.8f %.8f" % tuple(c)
out = ["white " + fmt(xyz[0])]
for i, (drive, received) in enumerate(cases):
    base = 1 + 9 * i
    out.append("inside %.6f %.6f %.6f %s %s" % (*received, fmt(xyz[base]),
                                                 " ".join(fmt(c) for c in xyz[base + 1:base + 9])))
open(output, "w").write("\n".join(out) + "\n")
