#!/usr/bin/env bash
# Every way the system asks the program to end saves the samples, and nobody
# has to be there: SIGHUP, SIGQUIT, SIGTERM and SIGINT write "data.txt" and
# end it with exit code 0, also with an error box up and behind a queue of
# key presses; with its working folder removed it still ends, with exit code
# 1 and the cause on standard error. SIGUSR1 and SIGPIPE change nothing.
source "$(dirname "$0")/lib.sh"

# The program is to be gone within the tone in progress (at most 400 ms)
# plus one second; how long it took is printed as a measurement, not judged,
# since a loaded machine stretches every step. What is judged is the order:
# that a signal ends the program, with its report, before the input still
# queued behind it, and that it ends at all (within the ctest timeout).
ends_promptly() {
  local status=0
  wait "$program_pid" || status=$?
  program_pid=""
  exit_code=$status
  elapsed_ms=$((($(date +%s%N) - marked_ns) / 1000000))
  echo "$1: ended $elapsed_ms ms after the signal, exit code $exit_code"
}

start_running() {
  rm -f "$workdir/data.txt" "$workdir/asvdata.txt"
  start_program headless
  wait_until 20 window_shown || fail "the window was not shown"
}

start_xvfb

# The terminal that started the program is closed.
start_running
click_sample_at 700 600
mark_time
kill -HUP "$program_pid"
ends_promptly SIGHUP
[[ $exit_code -eq 0 ]] || fail "SIGHUP: exit code $exit_code"
report_complete data.txt 37 || fail "SIGHUP wrote no data.txt of 37 CR LF lines"

# Signals that ask nothing of the program leave it running: a click after
# them, which they reach first, still takes its sample. Ctrl+\ ends it.
start_running
kill -USR1 "$program_pid"
kill -PIPE "$program_pid"
click_sample_at 700 600
((sample_taken)) || fail "no sample taken after SIGUSR1 and SIGPIPE (running: $(program_running && echo yes || echo no))"
mark_time
kill -QUIT "$program_pid"
ends_promptly SIGQUIT
[[ $exit_code -eq 0 ]] || fail "SIGQUIT: exit code $exit_code"
report_complete data.txt 37 || fail "SIGQUIT wrote no data.txt with the sample"

# The fifth sample cannot write "asvdata.txt": its error box waits for OK.
start_running
printf 'kept\r\n' >"$workdir/asvdata.txt"
chmod 0444 "$workdir/asvdata.txt"
for i in 1 2 3 4 5; do
  click_sample_at $((600 + 40 * i)) $((500 + 30 * i))
  ((sample_taken)) || fail "click $i took no sample"
done
wait_until 10 box_shown || fail "no error box for the read-only asvdata.txt"
mark_time
kill -TERM "$program_pid"
ends_promptly "SIGTERM with the error box up"
[[ $exit_code -eq 0 ]] || fail "SIGTERM with the error box up: exit code $exit_code"
report_complete data.txt 41 || fail "SIGTERM with the error box up wrote no data.txt with the 5 samples"
[[ $(cat "$workdir/asvdata.txt") == $'kept\r' ]] || fail "the read-only asvdata.txt changed"
chmod 0644 "$workdir/asvdata.txt"

# Stored whiteU of slot 1 in data.txt, as steps of 0.01 from 0.24.
slot_one_steps() {
  local u
  u=$(grep -a '^1 ' "$workdir/data.txt" | cut -d' ' -f2)
  awk -v u="${u:-0}" 'BEGIN { printf "%d", (u - 0.24) / 0.01 + 0.5 }'
}

# Ctrl+C behind 150 key presses that would hold the window for 7.5 s of
# tones, and a BackSpace that would then store the stepped white in slot 1.
# One step stored and written first shows that the keys reach the program.
# The signal comes at once after the others: a program that ended only once
# its queue was empty would have stored 151 steps.
start_running
xdotool key KP_Add BackSpace F4
wait_until 20 report_complete data.txt 36 || fail "F4 wrote no data.txt: the keys do not reach the window"
[[ $(slot_one_steps) -eq 1 ]] || fail "slot 1 does not hold the white stepped once: $(grep -a '^1 ' "$workdir/data.txt")"
rm "$workdir/data.txt"
xdotool key --delay 1 $(printf 'KP_Add %.0s' {1..150}) BackSpace
mark_time
kill -INT "$program_pid"
ends_promptly "SIGINT behind queued keys"
[[ $exit_code -eq 0 ]] || fail "SIGINT behind queued keys: exit code $exit_code"
report_complete data.txt 36 || fail "SIGINT behind queued keys wrote no complete data.txt"
steps=$(slot_one_steps)
echo "SIGINT behind queued keys: slot 1 holds $steps steps"
((steps < 151)) || fail "SIGINT behind queued keys: all 150 keys and the BackSpace were handled before the program ended"

# The session's folder is deleted from another terminal.
program_dir="$workdir/session"
mkdir "$program_dir"
start_running
click_sample_at 700 600
rm -rf "$program_dir"
mark_time
kill -TERM "$program_pid"
ends_promptly "SIGTERM without a working folder"
[[ $exit_code -eq 1 ]] || fail "SIGTERM without a working folder: exit code $exit_code, not 1"
grep -q 'ended without writing "data.txt": The working folder no longer exists\.' "$workdir/stderr.txt" ||
  fail "standard error does not say why data.txt was not written"
grep -q "every sample of this run is in the journal $workdir/journal/" "$workdir/stderr.txt" ||
  fail "standard error does not point to the run's journal: $(cat "$workdir/stderr.txt")"
echo "PASS"
