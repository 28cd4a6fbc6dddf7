#!/usr/bin/env bash
# An error box that is up when a signal asks the program to end closes
# without its OK, whatever put it up: here the box of a journal that cannot
# be created (a file stands in the way of its folder), up from start-up on
# and shown between events, not by one. SIGTERM, SIGINT and SIGHUP each
# write "data.txt" and end the program with exit code 0, leaving no window.
source "$(dirname "$0")/lib.sh"

start_xvfb
echo "in the way" >"$workdir/blocker"
for signal in TERM INT HUP; do
  rm -f "$workdir/data.txt"
  start_program headless CHROMAMATCH_JOURNAL_DIR="$workdir/blocker/journal"
  wait_until 20 box_shown || fail "SIG$signal: no error box at start-up for a journal that cannot be created"
  mark_time
  kill -"$signal" "$program_pid"
  # Bounded only so that a box left waiting for its OK fails the test
  # instead of holding it.
  wait_for_exit 60
  echo "SIG$signal with the start-up box up: ended $elapsed_ms ms after the signal, exit code $exit_code"
  [[ $exit_code -eq 0 ]] || fail "SIG$signal with the start-up box up: exit code $exit_code"
  report_complete data.txt 36 || fail "SIG$signal with the start-up box up wrote no complete data.txt"
  [[ -z $(program_windows) ]] || fail "SIG$signal: a window is left on the screen"
done
echo "PASS"
