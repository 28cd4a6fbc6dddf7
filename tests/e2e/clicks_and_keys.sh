#!/usr/bin/env bash
# An operator's session: the keys set the reference white and the slot, five
# clicks record five samples, "asvdata.txt" is written at the fifth with CR LF
# line ends, and after each click the pointer stands on the new start point.
source "$(dirname "$0")/lib.sh"

start_xvfb
start_program headless
wait_until 20 window_shown || fail "the window was not shown"

# whiteU 0.24 -> 0.26, then whiteV 0.46 -> 0.45, then slot 2. The main
# keyboard's plus and the letter s change nothing.
xdotool key KP_Add KP_Add plus s Down KP_Subtract minus Right

for i in 1 2 3 4 5; do
  # Surface points right of the labels, far enough apart not to make a double click.
  xdotool mousemove $((600 + 40 * i)) $((500 + 30 * i))
  xdotool click 1
done

wait_until 20 file_exists asvdata.txt || fail "no asvdata.txt after five clicks"
lines=$(report_lines asvdata.txt)
[[ $lines -eq 41 ]] || fail "asvdata.txt has $lines lines, expected 41"
[[ $(crlf_lines asvdata.txt) -eq 41 ]] || fail "not every line of asvdata.txt ends in CR LF"

# Sample rows: "n. u'0 v'0 u'1 v'1 uw' vw' R Pres."
for i in 1 2 3 4 5; do
  row=$(grep -a "^$i\. " "$workdir/asvdata.txt" | tr -d '\r')
  read -r _ u0 v0 u1 v1 uw vw r preset <<<"$row"
  [[ "$uw $vw $r $preset" == "0.26 0.45 0.01 2" ]] || fail "sample $i has white and slot '$uw $vw $r $preset'"
  # The chosen point is where the mouse was moved before the click.
  x=$(awk -v u="$u1" 'BEGIN { printf "%d", u * 1180 + 256.5 }')
  y=$(awk -v v="$v1" 'BEGIN { printf "%d", 767 - v * 1180 + 0.5 }')
  [[ "$x,$y" == "$((600 + 40 * i)),$((500 + 30 * i))" ]] || fail "sample $i chose $x,$y"
done

# After the fifth click the pointer stands on the start point stored with it.
expected_x=$(awk -v u="$u0" 'BEGIN { printf "%d", u * 1180 + 256.5 }')
expected_y=$(awk -v v="$v0" 'BEGIN { printf "%d", 767 - v * 1180 + 0.5 }')
location=$(xdotool getmouselocation)
[[ "$location" == "x:$expected_x y:$expected_y "* ]] || fail "pointer at '$location', start point $expected_x,$expected_y"

program_running || fail "the program ended"
echo "PASS"
