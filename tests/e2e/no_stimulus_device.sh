#!/usr/bin/env bash
# Without a stimulus device the program says why on standard error and ends
# with a non-zero status, maps no window and writes no file.
source "$(dirname "$0")/lib.sh"

if ! command -v xev >/dev/null 2>&1 || ! command -v xprop >/dev/null 2>&1; then
  echo "SKIP: xev or xprop is not installed (scripts/install-deps installs x11-utils)"
  exit 77
fi

start_xvfb

# Every window mapped on the screen shows up as a MapNotify of the root's
# substructure. A property change on the root tells when xev is listening.
# xev's output is line-buffered so that it can be read while it runs.
stdbuf -oL xev -root -event substructure -event property >"$workdir/xev.txt" 2>&1 &
xev_pid=$!
# Sets a property on the root window and reports whether xev has seen it.
xev_saw_mark() {
  xprop -root -f "$1" 8s -set "$1" 1
  grep -q "($1)" "$workdir/xev.txt"
}
wait_until 10 xev_saw_mark CHROMAMATCH_E2E_BEFORE || fail "xev does not report the root window's events: $(head -c 600 "$workdir/xev.txt")"

start_program none
wait_for_exit 20
[[ $exit_code -ne 0 ]] || fail "exit code 0 although the stimulus device could not be opened"
grep -q "stimulus device cannot be opened" "$workdir/stderr.txt" || fail "no message that the device cannot be opened"
grep -q '"none"' "$workdir/stderr.txt" || fail "the message does not name the cause, the output \"none\""

# Events the program caused reach xev before the server sees it gone.
wait_until 10 xev_saw_mark CHROMAMATCH_E2E_AFTER || fail "xev stopped reporting"
kill "$xev_pid" 2>/dev/null || true
wait "$xev_pid" 2>/dev/null || true
! grep -q MapNotify "$workdir/xev.txt" || fail "a window was shown: $(grep -A2 MapNotify "$workdir/xev.txt")"

files=$(cd "$workdir" && ls | grep -v -x -e stdout.txt -e stderr.txt -e xvfb.txt -e display.txt -e xev.txt || true)
[[ -z "$files" ]] || fail "files written: $files"
echo "PASS"
