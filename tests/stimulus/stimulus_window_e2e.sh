#!/usr/bin/env bash
# The program with its stimulus window on one 1024x768 screen under Xvfb and
# no window manager: the preview stays above the full-screen control window
# and shows the colour under the pointer, and Alt+F4 still ends the program
# although the stimulus window is open.
# Usage: stimulus_window_e2e.sh PROGRAM SCREEN_PROBE. Skipped (77) without
# Xvfb or xdotool.
set -euo pipefail
program=$(realpath "${1:?program}")
probe=$(realpath "${2:?screen probe}")
for tool in Xvfb xdotool; do
  command -v "$tool" >/dev/null 2>&1 || { echo "SKIP: $tool is not installed"; exit 77; }
done

workdir=$(mktemp -d "${TMPDIR:-/tmp}/stimulus-e2e-XXXXXX")
xvfb_pid=""
program_pid=""
cleanup() {
  [[ -n "$program_pid" ]] && kill -KILL "$program_pid" 2>/dev/null || true
  [[ -n "$xvfb_pid" ]] && kill "$xvfb_pid" 2>/dev/null || true
  wait 2>/dev/null || true
  rm -rf "$workdir"
}
trap cleanup EXIT
fail() {
  echo "FAIL: $*" >&2
  cat "$workdir/stderr.txt" >&2 2>/dev/null || true
  exit 1
}
# Polls every 0.05 s, at most the given number of seconds.
wait_until() {
  local tries=$(($1 * 20))
  shift
  while ((tries-- > 0)); do
    "$@" && return 0
    sleep 0.05
  done
  return 1
}

for ((n = 190; n < 290; n++)); do
  [[ -e /tmp/.X$n-lock || -e /tmp/.X11-unix/X$n ]] && continue
  Xvfb ":$n" -screen 0 1024x768x24 -nolisten tcp >"$workdir/xvfb.txt" 2>&1 &
  xvfb_pid=$!
  export DISPLAY=":$n"
  wait_until 10 xdotool getmouselocation >/dev/null 2>&1 && break
  kill "$xvfb_pid" 2>/dev/null || true
  xvfb_pid=""
done
[[ -n "$xvfb_pid" ]] || fail "no free X display"

(cd "$workdir" && exec env CHROMAMATCH_STIMULUS_OUTPUT=window "$program" >"$workdir/stdout.txt" 2>"$workdir/stderr.txt") &
program_pid=$!
window_shown() { xdotool search --onlyvisible --name '^Chromamatch$' >/dev/null 2>&1; }
wait_until 20 window_shown || fail "the control window was not shown"

# The preview's centre: the middle of the stimulus page, inside the disc.
preview() { "$probe" 128 640; }
control=$("$probe" 700 700)
# A colour of the disc: neither the page's black background nor the control
# window's own colour, and not the given earlier colour.
shows_a_colour_other_than() {
  local c
  c=$(preview) && [[ "$c" != "$1" && "$c" != "000000" && "$c" != "$control" ]]
}

# Two points inside the gamut, right of the labels.
xdotool mousemove 600 500
wait_until 10 shows_a_colour_other_than "" || fail "the preview shows $(preview), not the stimulus colour"
first=$(preview)
xdotool mousemove 700 300
wait_until 10 shows_a_colour_other_than "$first" || fail "the preview stayed $(preview) after the pointer moved"

xdotool key alt+F4
ended() { ! kill -0 "$program_pid" 2>/dev/null; }
wait_until 10 ended || fail "Alt+F4 did not end the program with the stimulus window open"
status=0
wait "$program_pid" || status=$?
program_pid=""
[[ $status -eq 0 ]] || fail "exit code $status"
echo "PASS"
