#!/usr/bin/env bash
# Every way the system asks the program to end saves the samples, and nobody
# has to be there: SIGHUP, SIGQUIT, SIGTERM and SIGINT write "data.txt" and
# end it with exit code 0, also with an error box up and behind a queue of
# key presses; with its working folder removed it still ends, with exit code
# 1 and the cause on standard error. SIGUSR1 and SIGPIPE change nothing.
source "$(dirname "$0")/lib.sh"

# The program is to be gone within the tone in progress (at most 400 ms)
# plus one second. The check allows five seconds, for a loaded machine:
# waiting for an operator, or for a queue of 50 ms tones, takes longer.
bound_ms=5000

ends_promptly() {
  wait_for_exit 20
  echo "$1: ended $elapsed_ms ms after the signal, exit code $exit_code"
  ((elapsed_ms <= bound_ms)) || fail "$1: the program took $elapsed_ms ms to end"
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

# Signals that ask nothing of the program leave it running; Ctrl+\ ends it.
start_running
kill -USR1 "$program_pid"
kill -PIPE "$program_pid"
sleep 0.5
program_running || fail "SIGUSR1 or SIGPIPE ended the program"
mark_time
kill -QUIT "$program_pid"
ends_promptly SIGQUIT
[[ $exit_code -eq 0 ]] || fail "SIGQUIT: exit code $exit_code"
report_complete data.txt 36 || fail "SIGQUIT wrote no complete data.txt"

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

# Ctrl+C behind 150 key presses that would hold the window for 7.5 s of tones.
start_running
xdotool key --delay 1 $(printf 'KP_Add %.0s' {1..150})
mark_time
kill -INT "$program_pid"
ends_promptly "SIGINT behind queued keys"
[[ $exit_code -eq 0 ]] || fail "SIGINT behind queued keys: exit code $exit_code"
report_complete data.txt 36 || fail "SIGINT behind queued keys wrote no complete data.txt"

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
