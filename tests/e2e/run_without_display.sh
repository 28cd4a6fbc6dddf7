#!/usr/bin/env bash
# scripts/run without a display: it starts Xvfb at 1024x768, says which
# display, and runs the program there. Ctrl+C in the terminal (SIGINT to the
# whole process group) reaches the program, which writes "data.txt" on the
# screen that is still there and ends with exit code 0; then Xvfb is gone.
source "$(dirname "$0")/lib.sh"

run_script=$(realpath "$(dirname "$0")/../../scripts/run")
build_dir=$(dirname "$(dirname "$(dirname "$program")")")

# The script, the program and Xvfb in a process group of their own, with a
# terminal on standard input, as in a terminal; on any exit the whole group
# goes.
(cd "$workdir" && exec setsid env -u DISPLAY -u LC_ALL -u LC_NUMERIC -u LC_TIME LANG=C.UTF-8 \
  CHROMAMATCH_STIMULUS_OUTPUT=headless CHROMAMATCH_JOURNAL_DIR="$workdir/journal" \
  "${with_terminal[@]}" bash "$run_script" "$build_dir" >"$workdir/stderr.txt" 2>&1) &
program_pid=$!
trap 'kill -KILL -- "-$program_pid" 2>/dev/null || true; cleanup' EXIT

said_display() { grep -q 'Xvfb display :[0-9]* (1024x768' "$workdir/stderr.txt"; }
wait_until 20 said_display || fail "scripts/run did not say which Xvfb display it started"
display=$(grep -o 'Xvfb display :[0-9]*' "$workdir/stderr.txt" | head -1 | cut -d' ' -f3)
export DISPLAY=$display
wait_until 20 window_shown || fail "the window was not shown on $display"
[[ $(xdotool getdisplaygeometry) == "1024 768" ]] || fail "display $display is $(xdotool getdisplaygeometry)"

kill -INT -- "-$program_pid"
wait_for_exit 20
[[ $exit_code -eq 0 ]] || fail "exit code $exit_code after Ctrl+C"
report_complete data.txt 36 || fail "Ctrl+C wrote no complete data.txt"
grep -q "broke\|broken" "$workdir/stderr.txt" && fail "the program lost its display"
xvfb_gone() { ! xdotool getmouselocation >/dev/null 2>&1; }
wait_until 10 xvfb_gone || fail "Xvfb on $display is still running"
echo "PASS"
