#!/usr/bin/python3
"""Measurements of a simulated display that no reference profile describes,
as a .ti3 that colprof makes a profile of: the drives of a .ti1 (targen's),
and the XYZ a model of the display gives them, the white's Y 100.

Usage: display-model.py MODEL TI1 TI3
  oled      non-additive: the light of all channels together is dimmed by
            up to a quarter (an emissive panel's power limit), sRGB
            primaries, gamma 2.2
  rec2020   Rec. 2020 primaries, an S-shaped tone curve (half gamma 2.4,
            half a squared smoothstep), and a black 0.4 % of the white
"""
import sys

model, ti1, ti3 = sys.argv[1:4]


def primaries_matrix(primaries, white):
    """Columns: each primary's XYZ at full drive, so that they add to the
    white at Y 1 (SMPTE RP 177)."""
    def xyz(x, y):
        return [x / y, 1.0, (1 - x - y) / y]
    p = [xyz(*c) for c in primaries]
    w = xyz(*white)
    # Solve p^T s = w for the scales s by Cramer's rule.
    m = [[p[c][r] for c in range(3)] for r in range(3)]

    def det(a):
        return (a[0][0] * (a[1][1] * a[2][2] - a[1][2] * a[2][1]) - a[0][1] * (a[1][0] * a[2][2] - a[1][2] * a[2][0])
                + a[0][2] * (a[1][0] * a[2][1] - a[1][1] * a[2][0]))
    d = det(m)
    s = []
    for c in range(3):
        r = [row[:] for row in m]
        for i in range(3):
            r[i][c] = w[i]
        s.append(det(r) / d)
    return [[m[r][c] * s[c] for c in range(3)] for r in range(3)]


D65 = (0.3127, 0.3290)
if model == "oled":
    M = primaries_matrix([(0.64, 0.33), (0.30, 0.60), (0.15, 0.06)], D65)

    def light(rgb):
        lin = [v ** 2.2 for v in rgb]
        xyz = [sum(M[r][c] * lin[c] for c in range(3)) for r in range(3)]
        dim = 1 / (1 + 1 / 3 * xyz[1])  # the white a quarter below the primaries' sum
        return [v * dim for v in xyz]
elif model == "rec2020":
    M = primaries_matrix([(0.708, 0.292), (0.170, 0.797), (0.131, 0.046)], D65)

    def curve(v):
        smooth = v * v * (3 - 2 * v)
        return 0.5 * v ** 2.4 + 0.5 * smooth * smooth

    def light(rgb):
        lin = [curve(v) for v in rgb]
        white = [sum(M[r]) for r in range(3)]
        return [sum(M[r][c] * lin[c] for c in range(3)) + 0.004 * white[r] for r in range(3)]
else:
    sys.exit("unknown model " + model)

rows = []
in_data = False
for line in open(ti1):
    words = line.split()
    if words[:1] == ["BEGIN_DATA"]:
        in_data = True
        continue
    if words[:1] == ["END_DATA"]:
        break  # the patches; the tables after them are targen's own
    if in_data and words:
        rows.append((words[0], [float(v) / 100 for v in words[1:4]]))
# .ti1 fields: SAMPLE_ID RGB_R RGB_G RGB_B (and XYZ guesses, ignored).
scale = 100 / light([1, 1, 1])[1]
with open(ti3, "w") as out:
    out.write('CTI3\n\nDESCRIPTOR "Simulated display, %s"\nORIGINATOR "display-model.py"\n' % model)
    out.write('DEVICE_CLASS "DISPLAY"\nCOLOR_REP "RGB_XYZ"\n\nNUMBER_OF_FIELDS 7\nBEGIN_DATA_FORMAT\n')
    out.write("SAMPLE_ID RGB_R RGB_G RGB_B XYZ_X XYZ_Y XYZ_Z\nEND_DATA_FORMAT\n\n")
    out.write("NUMBER_OF_SETS %d\nBEGIN_DATA\n" % len(rows))
    for sample, rgb in rows:
        xyz = [v * scale for v in light(rgb)]
        out.write("%s %.6f %.6f %.6f %.8f %.8f %.8f\n" % (sample, *[v * 100 for v in rgb], *xyz))
    out.write("END_DATA\n")
