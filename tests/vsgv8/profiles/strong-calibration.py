#!/usr/bin/python3
"""Calibration curves (an Argyll .cal) that bring the simulated monitor of
make-profiles.sh to a white of 5000 K on the daylight locus and a pure
gamma of 2.4 on every grey, as a calibration program would after measuring
it; without an instrument they come from the monitor's model.

The monitor: an additive display whose primaries are those of the base
profile (their absolute XYZ looked up with xicclu), each channel's drive
raised to its own power (fakeread -0/-1/-2) before the base profile's
tone curve, a pure gamma. A grey v must give v^2.4 times the target
white, so each channel's linear light is s_c v^2.4, with s the primaries'
mix of that white, scaled until the largest is 1 (the brightest white of
that colour); the drive is then (s_c v^2.4)^(1 / (gamma p_c)).

Usage: strong-calibration.py BASE.icc GAMMA P_R P_G P_B OUTPUT.cal
"""
import subprocess
import sys

base, gamma = sys.argv[1], float(sys.argv[2])
powers = [float(v) for v in sys.argv[3:6]]
output = sys.argv[6]
TARGET_GAMMA, TEMPERATURE = 2.4, 5000.0

run = subprocess.run(["xicclu", "-v0", "-ff", "-ia", "-pX", base], input="1 0 0\n0 1 0\n0 0 1\n",
                     capture_output=True, text=True, check=True)
primaries = [[float(v) for v in row.split()[:3]] for row in run.stdout.splitlines() if row.strip()]

# CIE daylight locus (CIE 15:2004, 4000 K to 7000 K).
t = TEMPERATURE
x = -4.6070e9 / t**3 + 2.9678e6 / t**2 + 0.09911e3 / t + 0.244063
y = -3.000 * x * x + 2.870 * x - 0.275
white = [x / y, 1.0, (1 - x - y) / y]


def solve(m, b):
    """m s = b for a 3x3 m (rows), by Cramer's rule."""
    def det(a):
        return (a[0][0] * (a[1][1] * a[2][2] - a[1][2] * a[2][1]) - a[0][1] * (a[1][0] * a[2][2] - a[1][2] * a[2][0])
                + a[0][2] * (a[1][0] * a[2][1] - a[1][1] * a[2][0]))
    d = det(m)
    out = []
    for c in range(3):
        r = [row[:] for row in m]
        for i in range(3):
            r[i][c] = b[i]
        out.append(det(r) / d)
    return out


columns = [[primaries[c][r] for c in range(3)] for r in range(3)]
mix = solve(columns, white)
mix = [v / max(mix) for v in mix]

with open(output, "w") as out:
    out.write('CAL    \n\nDESCRIPTOR "Argyll Device Calibration Curves"\nORIGINATOR "strong-calibration.py"\n')
    out.write('DEVICE_CLASS "DISPLAY"\nCOLOR_REP "RGB"\n\nNUMBER_OF_FIELDS 4\nBEGIN_DATA_FORMAT\n')
    out.write("RGB_I RGB_R RGB_G RGB_B \nEND_DATA_FORMAT\n\nNUMBER_OF_SETS 256\nBEGIN_DATA\n")
    for i in range(256):
        v = i / 255
        drives = [(mix[c] * v**TARGET_GAMMA)**(1 / (gamma * powers[c])) for c in range(3)]
        out.write("%.8f %.8f %.8f %.8f\n" % (v, *drives))
    out.write("END_DATA\n")
print("white x, y = %.4f, %.4f; the channels' share of full light: %.4f %.4f %.4f" % (x, y, *mix))
