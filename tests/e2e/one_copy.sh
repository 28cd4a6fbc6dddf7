#!/usr/bin/env bash
# One copy per stimulus display and per report folder: while a copy runs, a
# second one on its display, or in its folder, is refused with status 1 and a
# message naming the running one's process id, before it writes anything
# (no report, no journal, no lock file of its own in another folder). After
# a kill -9 of the running copy its locks are gone and the next copy starts.
source "$(dirname "$0")/lib.sh"

start_xvfb
start_program window
wait_until 20 window_shown || fail "the first copy's window was not shown"
wait_until 10 only_journal_in "$workdir/journal" || fail "the first copy made no journal"
# The run's record is the last file start-up writes, and where the windows
# went the last thing written into it.
wait_until 20 placement_recorded "${journal%.csv}.json" || fail "the first copy wrote no run record with its windows"
first_pid=$program_pid
mkdir "$workdir/other"
# Made here, so that the folder's entries change only by what a copy writes.
touch "$workdir/second-stderr.txt"

# Every file under the working directory but the tests' own output, hidden
# ones included, with its size and time of last change.
snapshot() {
  (cd "$workdir" && find . -path ./second-stderr.txt -prune -o -path ./stderr.txt -prune -o \
    -path ./stdout.txt -prune -o -printf '%p %s %T@\n' | sort)
}

second_pid=""
second_ended() { ! kill -0 "$second_pid" 2>/dev/null; }

# Runs a second copy in the folder $1 with the stimulus output $2 and waits
# for its end; sets second_status.
run_second() {
  (cd "$1" && exec env -u LC_ALL LANG=C.UTF-8 CHROMAMATCH_JOURNAL_DIR="$workdir/journal" \
    CHROMAMATCH_STIMULUS_OUTPUT="$2" "${with_terminal[@]}" "$program" >/dev/null 2>"$workdir/second-stderr.txt") &
  second_pid=$!
  if ! wait_until 20 second_ended; then
    kill -KILL "$second_pid" 2>/dev/null || true
    fail "a second copy in $1 ($2) was not refused: it runs; $(cat "$workdir/second-stderr.txt")"
  fi
  second_status=0
  wait "$second_pid" || second_status=$?
}

cases=(
  "$workdir|window|is already showing its stimulus on screen"
  "$workdir/other|window|is already showing its stimulus on screen"
  "$workdir|none|is already writing its reports (data.txt, asvdata.txt) in $workdir"
)
for c in "${cases[@]}"; do
  IFS='|' read -r folder output text <<<"$c"
  before=$(snapshot)
  run_second "$folder" "$output"
  [[ $second_status -eq 1 ]] ||
    fail "a second copy in $folder ($output) ended with $second_status, not 1: $(cat "$workdir/second-stderr.txt")"
  grep -q -F "another copy of chromamatch (process $first_pid) $text" "$workdir/second-stderr.txt" ||
    fail "the refusal in $folder ($output) does not say \"$text\" with process $first_pid: $(cat "$workdir/second-stderr.txt")"
  grep -q -F "nothing was written" "$workdir/second-stderr.txt" ||
    fail "the refusal does not say that nothing was written: $(cat "$workdir/second-stderr.txt")"
  [[ "$(snapshot)" == "$before" ]] ||
    fail "the refused copy in $folder ($output) wrote: $(diff <(echo "$before") <(snapshot))"
done
program_running || fail "the first copy ended while the second was refused"

kill -KILL "$first_pid"
wait_for_exit 5
rm -f "$workdir/journal"/*.csv
start_program window
wait_until 20 window_shown || fail "the copy after a kill -9 did not start: $(cat "$workdir/stderr.txt")"
wait_until 10 only_journal_in "$workdir/journal" || fail "the copy after a kill -9 made no journal"
grep -q -F "another copy" "$workdir/stderr.txt" && fail "the copy after a kill -9 was told of another copy"
echo "PASS"
