#!/usr/bin/python3
"""Argyll's own answers for colours as the program asks for them, written to
<name>-plane.txt beside the profile (see make-profiles.sh for the format).

Usage: plane-reference.py PROFILE OUTPUT   (needs xicclu of the argyll package)
"""
import math
import random
import subprocess
import sys

profile, output = sys.argv[1], sys.argv[2]
PIXELS_PER_UNIT = 1180  # the plane: u' = x / 1180, v' = y / 1180
WHITE_LUMINANCE, STIMULUS_LUMINANCE = 80.0, 13.0  # cd/m2


def xicclu(function, lines):
    """Argyll's lookup of each line (XYZ times 100 or RGB); with it, whether
    Argyll clipped the colour to the gamut."""
    text = "".join("%.10f %.10f %.10f\n" % tuple(line) for line in lines)
    run = subprocess.run(["xicclu", "-v1", "-f" + function, "-ia", "-pX", profile], input=text,
                         capture_output=True, text=True, check=True)
    results = []
    for row in run.stdout.splitlines():
        if "->" not in row:
            continue
        values = row.split("->")[-1].split("[")[0].split()
        results.append(([float(v) for v in values], "(clip)" in row))
    assert len(results) == len(lines), run.stdout
    return results


def forward(rgbs):
    return [[v / 100 for v in xyz] for xyz, _ in xicclu("f", rgbs)]


def inverse(xyzs):
    return [(rgb, clipped) for rgb, clipped in xicclu("if", [[100 * v for v in xyz] for xyz in xyzs])]


def uv(c):
    d = c[0] + 15 * c[1] + 3 * c[2]
    return 4 * c[0] / d, 9 * c[1] / d


def xyz_of(u, v, big_y):
    d = 6 * u - 16 * v + 12
    x, y = 9 * u / d, 4 * v / d
    return [x / y * big_y, big_y, (1 - x - y) / y * big_y]


def corners(rgb):
    """The eight 8-bit codes around a drive (floor, and one above up to 255)."""
    codes = [min(int(v * 255), 255) for v in rgb]
    return [[min(codes[c] + (k >> (2 - c) & 1), 255) / 255 for c in range(3)] for k in range(8)]


fmt = lambda c: " ".join("%.8f" % v for v in c)
white = forward([[1, 1, 1]])[0]
wu, wv = uv(white)
out = ["white " + fmt(white)]

# Plane pixels at the stimulus luminance, every 16th in each direction, with
# a positive XYZ.
target_y = STIMULUS_LUMINANCE / WHITE_LUMINANCE * white[1]
pixels = [(px, py) for px in range(8, 768, 16) for py in range(8, 768, 16)]
pixels = [p for p in pixels if min(xyz_of(p[0] / PIXELS_PER_UNIT, p[1] / PIXELS_PER_UNIT, target_y)) > 0]
requests = [xyz_of(px / PIXELS_PER_UNIT, py / PIXELS_PER_UNIT, target_y) for px, py in pixels]
found = inverse(requests)
inside = [(p, rgb) for p, (rgb, clipped) in zip(pixels, found) if not clipped]
looked = forward([c for _, rgb in inside for c in corners(rgb)])
for i, ((px, py), rgb) in enumerate(inside):
    out.append("plane %d %d %s %s" % (px, py, fmt(rgb), " ".join(fmt(c) for c in looked[8 * i:8 * i + 8])))


def boundary(requests):
    """Argyll's gamut edge on the line from the white's chromaticity to each
    request, at the request's luminance, by bisection on Argyll's own clip
    decision; the edge's colour and its drive."""
    low, high = [0.0] * len(requests), [1.0] * len(requests)

    def along(i, t):
        u, v = uv(requests[i])
        return xyz_of(wu + t * (u - wu), wv + t * (v - wv), requests[i][1])

    for _ in range(40):
        middle = [(a + b) / 2 for a, b in zip(low, high)]
        for i, (_, clipped) in enumerate(inverse([along(i, t) for i, t in enumerate(middle)])):
            (high if clipped else low)[i] = middle[i]
    edges = [along(i, t) for i, t in enumerate(low)]
    return edges, [rgb for rgb, _ in inverse(edges)]


# Colours beyond the gamut, as the program may ask for them: every 8th of
# the plane pixels Argyll clips, at least 2e-4 u'v' beyond its edge.
outside = [(p, r) for p, r, (_, clipped) in zip(pixels, requests, found) if clipped][::8]
edges, drives = boundary([r for _, r in outside])
looked = forward([c for rgb in drives for c in corners(rgb)])
for i, ((px, py), request) in enumerate(outside):
    (u0, v0), (u1, v1) = uv(request), uv(edges[i])
    if math.hypot(u1 - u0, v1 - v0) < 2e-4:
        continue
    out.append("clipped %d %d %s %s %s" % (px, py, fmt(edges[i]), fmt(drives[i]),
                                            " ".join(fmt(c) for c in looked[8 * i:8 * i + 8])))

# Near misses: points of the gamut's surface (a channel at 0 or 1, Argyll's
# forward lookup), moved 5e-5 u'v' toward the white and away from it at
# their own luminance; kept where Argyll agrees they lie inside or outside
# (where the line from the white grazes the surface, 5e-5 along it may not
# cross it). Inside: with Argyll's drive for them; outside: with Argyll's
# edge on their line from the white, and its drive.
random.seed(1805)
faces = []
for face in range(6):
    for _ in range(8):
        rgb = [random.uniform(0.15, 0.85) for _ in range(3)]
        rgb[face // 2] = float(face % 2)
        faces.append(rgb)
near = {"nearin": [], "nearout": []}
for s in forward(faces):
    su, sv = uv(s)
    length = math.hypot(su - wu, sv - wv)
    for kind, sign in (("nearin", -1), ("nearout", 1)):
        t = 1 + sign * 5e-5 / length
        near[kind].append(xyz_of(wu + t * (su - wu), wv + t * (sv - wv), s[1]))
found = inverse(near["nearin"])
inside = [(request, rgb) for request, (rgb, clipped) in zip(near["nearin"], found) if not clipped]
looked = forward([c for _, rgb in inside for c in corners(rgb)])
for i, (request, rgb) in enumerate(inside):
    out.append("nearin %s %s %s" % (fmt(request), fmt(rgb), " ".join(fmt(c) for c in looked[8 * i:8 * i + 8])))
beyond = [r for r, (_, clipped) in zip(near["nearout"], inverse(near["nearout"])) if clipped]
edges, drives = boundary(beyond)
looked = forward([c for rgb in drives for c in corners(rgb)])
for i, request in enumerate(beyond):
    out.append("nearout %s %s %s %s" % (fmt(request), fmt(edges[i]), fmt(drives[i]),
                                        " ".join(fmt(c) for c in looked[8 * i:8 * i + 8])))
open(output, "w").write("\n".join(out) + "\n")
