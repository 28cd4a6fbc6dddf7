#!/usr/bin/env bash
# An operator's session: the window covers the screen, the keys set the
# reference white and the slot, five clicks record five samples,
# "asvdata.txt" is written at the fifth with CR LF line ends, after each
# click the pointer stands on the new start point, and a click there without
# a move chooses that point.
source "$(dirname "$0")/lib.sh"

start_xvfb
start_program headless
wait_until 20 window_shown || fail "the window was not shown"

geometry=$(xdotool search --onlyvisible --name '^chromamatch$' getwindowgeometry --shell | grep -E '^(X|Y|WIDTH|HEIGHT)=' | tr '\n' ' ')
[[ "$geometry" == "X=0 Y=0 WIDTH=1024 HEIGHT=768 " ]] || fail "the window does not cover the screen: $geometry"

# whiteU 0.24 -> 0.26, then whiteV 0.46 -> 0.45, then slot 2. The main
# keyboard's plus and minus and the letter s change neither white nor slot.
xdotool key KP_Add KP_Add plus s Down KP_Subtract minus Right

placed=()
for i in 1 2 3 4 5; do
  # Surface points right of the labels, far enough apart not to make a double click.
  click_sample_at $((600 + 40 * i)) $((500 + 30 * i))
  placed[i]=$placed_at
done

wait_until 20 report_complete asvdata.txt 41 ||
  fail "asvdata.txt after five clicks: $(report_lines asvdata.txt 2>/dev/null) lines, $(crlf_lines asvdata.txt 2>/dev/null) in CR LF, expected 41"

# Sample rows: "n. u'0 v'0 u'1 v'1 uw' vw' R Pres."
for i in 1 2 3 4 5; do
  row=$(grep -a "^$i\. " "$workdir/asvdata.txt" | tr -d '\r')
  read -r _ u0 v0 u1 v1 uw vw r preset <<<"$row"
  [[ "$uw $vw $r $preset" == "0.26 0.45 0.01 2" ]] || fail "sample $i has white and slot '$uw $vw $r $preset'"
  # The chosen point is where the mouse was moved before the click.
  x=$(awk -v u="$u1" 'BEGIN { printf "%d", u * 1180 + 256.5 }')
  y=$(awk -v v="$v1" 'BEGIN { printf "%d", 767 - v * 1180 + 0.5 }')
  [[ "$x,$y" == "$((600 + 40 * i)),$((500 + 30 * i))" ]] || fail "sample $i chose $x,$y"
  # After the click the pointer stood on the start point stored with it.
  x=$(awk -v u="$u0" 'BEGIN { printf "%d", u * 1180 + 256.5 }')
  y=$(awk -v v="$v0" 'BEGIN { printf "%d", 767 - v * 1180 + 0.5 }')
  [[ "${placed[i]}" == "$x,$y" ]] || fail "after click $i the pointer stood at ${placed[i]}, start point $x,$y"
done

# A click without moving the mouse after the pointer was placed: the move
# that placing the pointer caused has reached the experiment, so the sample
# chose that start point. A start point under a label takes the click, and
# no sample follows; then a click elsewhere draws another start point.
report_written() {
  [[ -f "$workdir/data.txt" ]] && tail -n 1 "$workdir/data.txt" | grep -aq $'^32 .*\r$'
}
samples=5
start_point=${placed[5]}
chosen_start=""
for ((k = 1; k <= 8; k++)); do
  xdotool click 1
  rm -f "$workdir/data.txt"
  xdotool key F4
  wait_until 20 report_written || fail "F4 wrote no complete data.txt"
  rows=$(grep -ac '^[0-9]*\. ' "$workdir/data.txt")
  if ((rows == samples + 1)); then
    read -r _ _ _ u1 v1 _ <<<"$(grep -a "^$rows\. " "$workdir/data.txt" | tr -d '\r')"
    x=$(awk -v u="$u1" 'BEGIN { printf "%d", u * 1180 + 256.5 }')
    y=$(awk -v v="$v1" 'BEGIN { printf "%d", 767 - v * 1180 + 0.5 }')
    chosen_start="$x,$y"
    break
  fi
  ((rows == samples)) || fail "a click without a move made $((rows - samples)) samples"
  click_sample_at $((960 - 30 * k)) $((100 + 80 * k))
  samples=$((samples + 1))
  start_point=$placed_at
done
[[ -n "$chosen_start" ]] || fail "every start point of eight lay under a label"
[[ "$chosen_start" == "$start_point" ]] || fail "a click without a move chose $chosen_start, not the start point $start_point"

program_running || fail "the program ended"
echo "PASS"
