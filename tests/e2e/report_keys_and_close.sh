#!/usr/bin/env bash
# F4 writes "data.txt" and the program goes on; with "data.txt" read-only
# Alt+F4 shows the error box and the window stays open; once it is writable
# again, Alt+F4 writes "data.txt" and the program ends with exit code 0.
source "$(dirname "$0")/lib.sh"

start_xvfb
start_program headless
wait_until 20 window_shown || fail "the window was not shown"

xdotool key F4
wait_until 10 file_exists data.txt || fail "F4 wrote no data.txt"
[[ $(crlf_lines data.txt) -eq $(report_lines data.txt) ]] || fail "data.txt lines do not end in CR LF"
program_running || fail "F4 ended the program"

chmod 0444 "$workdir/data.txt"
before=$(md5sum <"$workdir/data.txt")
xdotool key alt+F4
box_shown() { xdotool search --onlyvisible --name '^Chromamatch$' 2>/dev/null | wc -l | grep -qx 2; }
wait_until 10 box_shown || fail "no error box when data.txt is read-only"
program_running || fail "Alt+F4 closed the window although data.txt could not be written"
[[ $(md5sum <"$workdir/data.txt") == "$before" ]] || fail "the read-only data.txt changed"

# OK on the box; then the operator frees the file and tries again.
xdotool key Return
box_closed() { xdotool search --onlyvisible --name '^Chromamatch$' 2>/dev/null | wc -l | grep -qx 1; }
wait_until 10 box_closed || fail "the error box did not close on Return"
chmod 0644 "$workdir/data.txt"
rm "$workdir/data.txt"
xdotool key alt+F4
wait_for_exit 10
[[ $exit_code -eq 0 ]] || fail "exit code $exit_code after Alt+F4"
file_exists data.txt || fail "Alt+F4 wrote no data.txt"
echo "PASS"
