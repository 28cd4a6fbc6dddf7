#!/usr/bin/env bash
# Makes a journal fixture with the report the program itself wrote: a short
# run under Xvfb (two samples, a white stored into slot 2, two more samples,
# F4, kill -9), in UTC and the C locale, kept only when F4 fell in the second
# of the last row, so that chromamatch-report's rebuild has the same time
# stamp and the whole report can be compared byte for byte. Run it again
# when it says the second was missed.
#   make-fixture.sh PATH_TO_CHROMAMATCH PATH_TO_CHROMAMATCH_REPORT OUTPUT_PREFIX
# writes OUTPUT_PREFIX.csv and OUTPUT_PREFIX.data.txt.
source "$(dirname "$0")/../../e2e/lib.sh"
report_tool=$(realpath "${2:?usage: $0 PROGRAM REPORT_TOOL OUTPUT_PREFIX}")
prefix=$(realpath -m "${3:?usage: $0 PROGRAM REPORT_TOOL OUTPUT_PREFIX}")

start_xvfb
start_program headless TZ=UTC0
wait_until 20 window_shown || fail "the window was not shown"
for at in "600 500" "650 420"; do
  click_sample_at $at
done
xdotool key KP_Add Right BackSpace
for at in "620 480" "560 560"; do
  click_sample_at $at
done
xdotool key F4
wait_until 10 report_complete data.txt 40 || fail "F4 wrote no data.txt of 4 samples"
kill -KILL "$program_pid"
wait_for_exit 5

journal=$(find "$workdir/journal" -name '*.csv')
(cd "$workdir" && TZ=UTC0 LANG=C.UTF-8 "$report_tool" "$journal" rebuilt.txt) || fail "chromamatch-report refused the journal"
if [[ $(head -n 1 "$workdir/data.txt") != $(head -n 1 "$workdir/rebuilt.txt") ]]; then
  echo "F4 missed the last row's second; run again" >&2
  exit 1
fi
cp "$journal" "$prefix.csv"
cp "$workdir/data.txt" "$prefix.data.txt"
