#!/usr/bin/python3
"""Argyll's own answers for colours as the program asks for them, written to
<name>-plane.txt beside the profile (see make-profiles.sh for the format).
With calibration curves ('vcgt') in the profile, the drive written is the
level the monitor receives through them, and the eight 8-bit codes are
those around it, each looked up at the drive the curves turn into it: the
light the monitor shows for it, by the profile. A level past a curve's end
(a strong calibration ends between two levels) is looked up at the drive
the curve's end segment continues to, by the profile continued linearly
beyond 0..1 (light, below).

With a third argument, also the dense probes of the profile: every plane
pixel in a window of 24 by 24 around each corner of the gamut's section at
the stimulus luminance, where the search for a colour is hardest, each
judged by Argyll. That file has the white first, then one line a window,
a pixel or an 8-bit code:
  window px py      the window's first pixel; it runs to px + 23, py + 23
  in px py r g b    a pixel Argyll finds inside, the drive (as above)
  out px py far     a pixel Argyll clips; far 1 when it lies more than 1e-4
                    u'v' beyond the edge (1e-4 toward the white's
                    chromaticity, at its luminance, Argyll clips it still)
  code R G B X Y Z  the light of an 8-bit code around an inside pixel's drive

Usage: plane-reference.py PROFILE OUTPUT [DENSE-OUTPUT]
       (needs xicclu and iccdump of the argyll package)
"""
import math
import random
import re
import subprocess
import sys

profile, output = sys.argv[1], sys.argv[2]
dense_output = sys.argv[3] if len(sys.argv) > 3 else None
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


def calibration_curves():
    """The profile's calibration curves as the monitor receives them: 16-bit
    entries over equally spaced drives, read linearly; None without."""
    dump = subprocess.run(["iccdump", "-v3", "-t", "vcgt", profile], capture_output=True, text=True,
                          check=True).stdout
    if "VideoCardGammaTable" not in dump:
        return None
    if "channels  = 3" not in dump or "entrysize = 2" not in dump:
        sys.exit("calibration curves other than three 16-bit tables: " + dump[:400])
    curves = []
    for block in dump.split("channel #")[1:]:
        curves.append([int(m.group(1)) / 65535 for m in re.finditer(r"^\s*\d+: (\d+)$", block, re.M)])
    return curves


CURVES = calibration_curves()


def curve(c, x):
    table = CURVES[c]
    position = min(max(x, 0.0), 1.0) * (len(table) - 1)
    i = min(int(position), len(table) - 2)
    return table[i] + (position - i) * (table[i + 1] - table[i])


def drive_of(c, level):
    """The drive the (rising) curve turns into `level`, by bisection."""
    low, high = 0.0, 1.0
    for _ in range(60):
        middle = (low + high) / 2
        if curve(c, middle) < level:
            low = middle
        else:
            high = middle
    return (low + high) / 2


def drive_beyond(c, level):
    """The drive of a level beyond the curve's range: the curve continued
    along its end segment, past 0 or 1."""
    table = CURVES[c]
    n = len(table) - 1
    if level > table[-1]:
        return 1 + (level - table[-1]) / ((table[-1] - table[-2]) * n)
    return (level - table[0]) / ((table[1] - table[0]) * n)


def drive_of_level(c, level):
    table = CURVES[c]
    inside = min(table[0], table[-1]) <= level <= max(table[0], table[-1])
    return drive_of(c, level) if inside else drive_beyond(c, level)


def received(rgb):
    """The level the monitor receives for a drive."""
    return rgb if CURVES is None else [curve(c, rgb[c]) for c in range(3)]


def corners(rgb):
    """The eight 8-bit codes around the level a drive gives (floor, and one
    above up to 255), as the drives that give them."""
    codes = [min(int(v * 255), 255) for v in received(rgb)]
    levels = [[min(codes[c] + (k >> (2 - c) & 1), 255) / 255 for c in range(3)] for k in range(8)]
    return levels if CURVES is None else [[drive_of_level(c, level[c]) for c in range(3)] for level in levels]


STEP = 1e-3  # of a drive, for the forward lookup's slope at the end of its range


def light(drives):
    """Argyll's forward lookup of drives, continued linearly beyond 0..1 (a
    level past a calibration curve's range, which the monitor shows though
    the profile does not describe it), by the slope over the last STEP."""
    points = []
    for rgb in drives:
        end = [min(max(v, 0.0), 1.0) for v in rgb]
        points.append(end)
        for c in range(3):
            if rgb[c] != end[c]:
                points.append([v - (STEP if i == c and end[c] == 1 else -STEP if i == c else 0)
                               for i, v in enumerate(end)])
    looked = iter(forward(points))
    out = []
    for rgb in drives:
        end = [min(max(v, 0.0), 1.0) for v in rgb]
        xyz = next(looked)
        result = list(xyz)
        for c in range(3):
            if rgb[c] != end[c]:
                inward = next(looked)
                for k in range(3):
                    result[k] += (xyz[k] - inward[k]) / STEP * abs(rgb[c] - end[c])
        out.append(result)
    return out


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
looked = light([c for _, rgb in inside for c in corners(rgb)])
for i, ((px, py), rgb) in enumerate(inside):
    out.append("plane %d %d %s %s" % (px, py, fmt(received(rgb)), " ".join(fmt(c) for c in looked[8 * i:8 * i + 8])))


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
looked = light([c for rgb in drives for c in corners(rgb)])
for i, ((px, py), request) in enumerate(outside):
    (u0, v0), (u1, v1) = uv(request), uv(edges[i])
    if math.hypot(u1 - u0, v1 - v0) < 2e-4:
        continue
    out.append("clipped %d %d %s %s %s" % (px, py, fmt(edges[i]), fmt(received(drives[i])),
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
looked = light([c for _, rgb in inside for c in corners(rgb)])
for i, (request, rgb) in enumerate(inside):
    out.append("nearin %s %s %s" % (fmt(request), fmt(received(rgb)), " ".join(fmt(c) for c in looked[8 * i:8 * i + 8])))
beyond = [r for r, (_, clipped) in zip(near["nearout"], inverse(near["nearout"])) if clipped]
edges, drives = boundary(beyond)
looked = light([c for rgb in drives for c in corners(rgb)])
for i, request in enumerate(beyond):
    out.append("nearout %s %s %s %s" % (fmt(request), fmt(edges[i]), fmt(received(drives[i])),
                                        " ".join(fmt(c) for c in looked[8 * i:8 * i + 8])))
open(output, "w").write("\n".join(out) + "\n")


if dense_output is None:
    sys.exit(0)

# The corners of the gamut's section at the stimulus luminance: where an
# edge of the RGB cube crosses that luminance (each edge's light rises along
# it), by bisection on Argyll's forward lookup.
edges = []
for axis in range(3):
    for a in (0.0, 1.0):
        for b in (0.0, 1.0):
            start = [a, b]
            start.insert(axis, 0.0)
            end = list(start)
            end[axis] = 1.0
            edges.append((start, end))
ends = forward([e for edge in edges for e in edge])
crossing = [edge for i, edge in enumerate(edges) if ends[2 * i][1] < target_y < ends[2 * i + 1][1]]
low, high = [0.0] * len(crossing), [1.0] * len(crossing)


def on_edge(i, t):
    start, end = crossing[i]
    return [s + t * (e - s) for s, e in zip(start, end)]


for _ in range(40):
    middle = [(a + b) / 2 for a, b in zip(low, high)]
    for i, xyz in enumerate(forward([on_edge(i, t) for i, t in enumerate(middle)])):
        (low if xyz[1] < target_y else high)[i] = middle[i]
corner_pixels = [[round(c * PIXELS_PER_UNIT) for c in uv(xyz)] for xyz in forward([on_edge(i, t) for i, t in enumerate(low)])]

SIDE = 24
dense = ["white " + fmt(white)]
probes = []
for cx, cy in corner_pixels:
    dense.append("window %d %d" % (cx - SIDE // 2, cy - SIDE // 2))
    probes += [(px, py) for px in range(cx - SIDE // 2, cx + SIDE // 2) for py in range(cy - SIDE // 2, cy + SIDE // 2)]
requests = [xyz_of(px / PIXELS_PER_UNIT, py / PIXELS_PER_UNIT, target_y) for px, py in probes]
found = inverse(requests)


def toward_white(request, distance):
    u, v = uv(request)
    length = math.hypot(u - wu, v - wv)
    t = 1 - distance / length
    return xyz_of(wu + t * (u - wu), wv + t * (v - wv), request[1])


clipped = [i for i, (_, c) in enumerate(found) if c]
far = [c for _, c in inverse([toward_white(requests[i], 1e-4) for i in clipped])]
far_of = dict(zip(clipped, far))
codes = {}
for i, ((px, py), (rgb, c)) in enumerate(zip(probes, found)):
    if c:
        dense.append("out %d %d %d" % (px, py, far_of[i]))
        continue
    dense.append("in %d %d %s" % (px, py, fmt(received(rgb))))
    base = [min(int(v * 255), 255) for v in received(rgb)]
    for k, drive in enumerate(corners(rgb)):
        code = tuple(min(base[c] + (k >> (2 - c) & 1), 255) for c in range(3))
        codes.setdefault(code, drive)
looked = light(list(codes.values()))
for code, xyz in zip(codes, looked):
    dense.append("code %d %d %d %s" % (*code, fmt(xyz)))
open(dense_output, "w").write("\n".join(dense) + "\n")
