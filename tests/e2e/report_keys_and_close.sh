#!/usr/bin/env bash
# Under Hungarian regional settings: F4 writes "data.txt" with decimal commas
# and the program goes on; with "data.txt" read-only Alt+F4 shows the error
# box and the window stays open; once it is writable again, Alt+F4 writes
# "data.txt" with the sample recorded meanwhile and the program ends with
# exit code 0.
source "$(dirname "$0")/lib.sh"

start_xvfb
start_program headless LANG=hu_HU.UTF-8
wait_until 20 window_shown || fail "the window was not shown"

# No sample yet: time stamp, header, rule, summary header, 32 summary rows.
xdotool key F4
wait_until 10 report_complete data.txt 36 || fail "F4 wrote no complete data.txt of 36 CR LF lines"
grep -aq $'^1 0,01 0,01 0 0 0 0\r$' "$workdir/data.txt" ||
  fail "no summary row of slot 1 with decimal commas: $(grep -a '^1 ' "$workdir/data.txt")"
program_running || fail "F4 ended the program"

chmod 0444 "$workdir/data.txt"
before=$(md5sum <"$workdir/data.txt")
xdotool key alt+F4
wait_until 10 box_shown || fail "no error box when data.txt is read-only"
program_running || fail "Alt+F4 closed the window although data.txt could not be written"
[[ $(md5sum <"$workdir/data.txt") == "$before" ]] || fail "the read-only data.txt changed"

# OK on the box; the operator records a sample, frees the file and tries again.
press_ok_on_box
click_sample_at 700 600
((sample_taken)) || fail "the click after the box took no sample"
chmod 0644 "$workdir/data.txt"
rm "$workdir/data.txt"
xdotool key alt+F4
wait_for_exit 10
[[ $exit_code -eq 0 ]] || fail "exit code $exit_code after Alt+F4"
report_complete data.txt 37 || fail "Alt+F4 wrote no data.txt of 37 CR LF lines"
grep -aq '^1\. 0,' "$workdir/data.txt" || fail "data.txt lacks the sample row: $(grep -a '^1\.' "$workdir/data.txt")"
echo "PASS"
