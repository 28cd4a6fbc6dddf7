#!/bin/bash
# Makes the test profiles of a simulated stimulus monitor with ArgyllCMS, as
# a lab's calibration software would, and Argyll's own forward lookup of
# them, which the tests judge the library's colours by. The tests need
# neither Argyll nor this script: its results are kept beside it.
#
# Usage: tests/vsgv8/profiles/make-profiles.sh   (needs the argyll package)
#
# The monitor: a wide-gamut LCD (the primaries and D65 white of the
# reference profile ClayRGB1998, gamma 2.2) whose three channels follow
# different curves, as panels do: each drive value is raised to its own
# power before the lookup (red 1.08, green 0.93, blue 1.15, so effective
# gammas of about 2.38, 2.05 and 2.53). Its simulated measurements are
# noise-free, so the profiles differ from it only by their own fit.
#
# Made here:
#   lab-clut.icc      Lab cLUT (lut16, 9^3 grid), colprof -al
#   xyz-clut.icc      XYZ cLUT (lut16, 9^3 grid), colprof -ax
#   shaper-matrix.icc shaper curves and matrix, colprof -as
#   xyz-clut-vcgt.icc XYZ cLUT with calibration curves (vcgt), below
#   xyz-clut-strong-vcgt.icc
#                     XYZ cLUT with the strong calibration curves that
#                     bring the monitor to 5000 K and gamma 2.4, below
#   <name>-reference.txt   Argyll's forward lookup (xicclu -ff -ia), below.
#   <name>-plane.txt       colours as the program asks for them, by
#                          plane-reference.py, below.
#   <name>-dense.txt       every plane pixel around the corners of the
#                          gamut's section, by plane-reference.py.
#
# A reference file has one case a line, fields separated by blanks:
#   inside r g b X Y Z  X Y Z * 8
#       r g b: a drive 0..1 not near an 8-bit level; X Y Z: Argyll's
#       absolute XYZ of it (the white's Y is 1); then the XYZ of the eight
#       8-bit codes around it, (floor or ceil of r, g, b times 255), in the
#       order (r, g, b) = (0,0,0), (0,0,1), (0,1,0), (0,1,1), (1,0,0) ...
#   outside r g b X Y Z
#       a colour beyond the gamut: Argyll's XYZ of r g b on a face of the
#       RGB cube, continued outward across it (twice the face point minus
#       the point 0.03 inside), so that the monitor cannot show it.
#   white X Y Z: the white, RGB (1, 1, 1).
#
# A plane file has one case a line, the same white first, then:
#   plane px py r g b  X Y Z * 8
#       plane pixel (px, py) (u' = px / 1180, v' = py / 1180) at the
#       stimulus luminance, 13 of the white's 80 cd/m2, which Argyll's
#       inverse of its forward table (xicclu -fif) finds inside the gamut:
#       its drive, and the XYZ of the eight 8-bit codes around it.
#   clipped px py X Y Z r g b  X Y Z * 8
#       a plane pixel Argyll clips, at least 2e-4 u'v' beyond its edge: the
#       edge on the line from the white's chromaticity at the pixel's
#       luminance (bisection on Argyll's clip flag), its drive and codes.
#   nearin X Y Z r g b  X Y Z * 8
#   nearout X Y Z  X Y Z r g b  X Y Z * 8
#       a point of a face of the RGB cube moved 5e-5 u'v' toward the white
#       or away from it, kept where Argyll agrees it lies inside or outside;
#       inside with its drive, outside with the edge as above.
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
base=/usr/share/color/argyll/ref/ClayRGB1998.icm
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"

# 250 patches: white, black, 8 steps of each channel, 12 greys, the rest
# spread optimally over the device space (targen's default).
targen -v0 -d3 -G -e4 -B4 -s8 -g12 -f250 monitor >/dev/null
fakeread -0 1.08 -1 0.93 -2 1.15 "$base" monitor >/dev/null

make_profile() {  # name algorithm description
    cp monitor.ti3 "$1.ti3"
    # Low quality: a 9^3 grid keeps the file at some 20 kB; -nc leaves the
    # measurements out of it.
    colprof -v0 -nc -ql -bl -a"$2" -D "$3" -C "Test profile, no copyright" "$1" >/dev/null
    cp "$1.icc" "$here/$1.icc"
}
make_profile lab-clut l "Simulated wide-gamut LCD, Lab cLUT"
make_profile xyz-clut x "Simulated wide-gamut LCD, XYZ cLUT"
make_profile shaper-matrix s "Simulated wide-gamut LCD, shaper and matrix"

# A profile with calibration curves, as calibration software makes one: the
# curves (synthcal: red lifted 2 % at black with a power of 0.9, blue a power
# of 1.12) are applied to every patch before the simulated monitor (fakeread
# -k), which keeps them in the measurements, and colprof writes them into the
# profile as its 'vcgt'. Its reference is for the levels the monitor
# receives (calibrated-reference.py).
synthcal -t d -p 0.9,1.0,1.12 -o 0.02,0,0 -s 0.96,1,1 calibration >/dev/null
cp monitor.ti1 calibrated.ti1
fakeread -k calibration.cal -0 1.08 -1 0.93 -2 1.15 "$base" calibrated >/dev/null
colprof -v0 -nc -ql -bl -ax -D "Simulated wide-gamut LCD, XYZ cLUT, calibration curves" \
    -C "Test profile, no copyright" calibrated >/dev/null
cp calibrated.icc "$here/xyz-clut-vcgt.icc"
"$here/calibrated-reference.py" calibrated.icc calibration.cal "$here/xyz-clut-vcgt-reference.txt"
"$here/plane-reference.py" calibrated.icc "$here/xyz-clut-vcgt-plane.txt" "$here/xyz-clut-vcgt-dense.txt"

# A strong calibration, as a lab sets a monitor to a white of 5000 K and a
# gamma of 2.4: the curves cut blue by a third and bend every channel
# (strong-calibration.py makes them from the monitor's model, as no
# instrument measures it), and the profile is made through them as above.
"$here/strong-calibration.py" "$base" 2.19921875 1.08 0.93 1.15 strong.cal >/dev/null
cp monitor.ti1 strong.ti1
fakeread -k strong.cal -0 1.08 -1 0.93 -2 1.15 "$base" strong >/dev/null
colprof -v0 -nc -ql -bl -ax -D "Simulated wide-gamut LCD calibrated to 5000 K and gamma 2.4, XYZ cLUT" \
    -C "Test profile, no copyright" strong >/dev/null
cp strong.icc "$here/xyz-clut-strong-vcgt.icc"
"$here/plane-reference.py" strong.icc "$here/xyz-clut-strong-vcgt-plane.txt" \
    "$here/xyz-clut-strong-vcgt-dense.txt"

# The drives looked up: fixed pseudo-random ones, so that the files change
# only when the profiles do.
/usr/bin/python3 - <<'PY'
import random
random.seed(18)
inside, outside = [], []
while len(inside) < 200:
    rgb = [random.uniform(0.02, 0.98) for _ in range(3)]
    # Not within a tenth of a level of an 8-bit level, so the library's
    # RGB lies in the same 8-bit cell even where it differs a little.
    if all(0.1 < (v * 255) % 1 < 0.9 for v in rgb):
        inside.append(rgb)
for face in range(6):
    channel, bound = face // 2, float(face % 2)
    for _ in range(10):
        rgb = [random.uniform(0.1, 0.9) for _ in range(3)]
        rgb[channel] = bound
        near = list(rgb)
        near[channel] = 0.03 if bound == 0 else 0.97
        outside.append((rgb, near))
with open("cases.txt", "w") as f:
    for rgb in inside:
        f.write("inside %.6f %.6f %.6f\n" % tuple(rgb))
    for rgb, near in outside:
        f.write("outside %.6f %.6f %.6f %.6f %.6f %.6f\n" % (*rgb, *near))
with open("drives.txt", "w") as f:
    f.write("1 1 1\n")
    for rgb in inside:
        f.write("%.6f %.6f %.6f\n" % tuple(rgb))
        codes = [int(v * 255) for v in rgb]
        for k in range(8):
            corner = [(codes[c] + (k >> (2 - c) & 1)) / 255 for c in range(3)]
            f.write("%.10f %.10f %.10f\n" % tuple(corner))
    for rgb, near in outside:
        f.write("%.6f %.6f %.6f\n" % tuple(rgb))
        f.write("%.6f %.6f %.6f\n" % tuple(near))
PY

for name in lab-clut xyz-clut shaper-matrix; do
    # Absolute colorimetric, XYZ times 100 for two more digits.
    xicclu -v0 -ff -ia -pX "$name.icc" <drives.txt >"$name.xyz"
    /usr/bin/python3 - "$name.xyz" "$here/$name-reference.txt" <<'PY'
import math, sys
xyz = [[float(v) / 100 for v in line.split()[:3]] for line in open(sys.argv[1])]
cases = [line.split() for line in open("cases.txt")]
def uv(c):
    d = c[0] + 15 * c[1] + 3 * c[2]
    return 4 * c[0] / d, 9 * c[1] / d
out = []
white = xyz[0]
out.append("white %.8f %.8f %.8f" % tuple(white))
i = 1
fmt = lambda c: "%.8f %.8f %.8f" % tuple(c)
for case in cases:
    if case[0] == "inside":
        line = "inside %s %s %s %s" % (case[1], case[2], case[3], fmt(xyz[i]))
        line += "".join(" " + fmt(xyz[i + 1 + k]) for k in range(8))
        i += 9
    else:
        face, near = xyz[i], xyz[i + 1]
        beyond = [2 * a - b for a, b in zip(face, near)]
        i += 2
        (u0, v0), (u1, v1) = uv(face), uv(beyond)
        if math.hypot(u1 - u0, v1 - v0) < 1e-3 or min(beyond) <= 0:
            continue
        line = "outside %s %s %s %s" % (case[1], case[2], case[3], fmt(beyond))
    out.append(line)
open(sys.argv[2], "w").write("\n".join(out) + "\n")
PY
    "$here/plane-reference.py" "$name.icc" "$here/$name-plane.txt" "$here/$name-dense.txt"
done
