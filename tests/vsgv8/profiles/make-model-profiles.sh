#!/bin/bash
# Makes the test profiles of displays that no reference profile describes,
# with ArgyllCMS, from measurements a model gives (display-model.py), and
# Argyll's answers for colours as the program asks for them
# (plane-reference.py; the format is in make-profiles.sh). The tests need
# neither Argyll nor this script: its results are kept beside it.
#
# Usage: tests/vsgv8/profiles/make-model-profiles.sh   (needs the argyll package)
#
# Made here:
#   oled-clut.icc      a non-additive display (an emissive panel's power
#                      limit dims the white a quarter below the primaries'
#                      sum), XYZ cLUT (lut16, 9^3 grid), colprof -ax
#   rec2020-clut.icc   a Rec. 2020 display with S-shaped tone curves and a
#                      black 0.4 % of the white, Lab cLUT, colprof -al: its
#                      green lies beyond a* -128, so the ICC v2 Lab encoding
#                      clips a* over a region of greens and the table is
#                      flat there
#   <name>-plane.txt   plane pixels at 13 of the white's 80 cd/m2, inside
#                      and clipped, and near misses of the gamut's surface
#   <name>-dense.txt   every plane pixel around the gamut section's corners
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"

# The same 250 patches as make-profiles.sh's.
targen -v0 -d3 -G -e4 -B4 -s8 -g12 -f250 monitor >/dev/null

make_profile() {  # model name algorithm description
    "$here/display-model.py" "$1" monitor.ti1 "$2.ti3"
    colprof -v0 -nc -ql -bl -a"$3" -D "$4" -C "Test profile, no copyright" "$2" >/dev/null
    cp "$2.icc" "$here/$2.icc"
    "$here/plane-reference.py" "$here/$2.icc" "$here/$2-plane.txt" "$here/$2-dense.txt"
}
make_profile oled oled-clut x "Simulated OLED, non-additive, XYZ cLUT"
make_profile rec2020 rec2020-clut l "Simulated Rec. 2020 display, S-shaped curves, Lab cLUT"
