#!/usr/bin/env bash
# Runs a command on an X display of its own: a fresh 1024x768 Xvfb screen,
# whose number Xvfb picks itself, so that tests running side by side never
# share one; XVFB_DEPTH sets its bits a pixel (24 unless set, 30 for 10 bits
# a channel). Exits with the command's status, or 77 (skipped) without Xvfb.
# Usage: under_xvfb.sh COMMAND [ARGS...]
set -uo pipefail
command -v Xvfb >/dev/null 2>&1 || { echo "SKIP: Xvfb is not installed"; exit 77; }

workdir=$(mktemp -d "${TMPDIR:-/tmp}/under-xvfb-XXXXXX")
Xvfb -displayfd 3 -screen 0 "1024x768x${XVFB_DEPTH:-24}" -nolisten tcp 3>"$workdir/display" 2>"$workdir/xvfb.txt" &
xvfb_pid=$!
cleanup() {
  kill "$xvfb_pid" 2>/dev/null
  wait "$xvfb_pid" 2>/dev/null
  rm -rf "$workdir"
}
trap cleanup EXIT

# Xvfb writes the display number once it accepts clients: 10 s at most.
for ((tries = 200; tries > 0; tries--)); do
  [[ -s "$workdir/display" ]] && break
  kill -0 "$xvfb_pid" 2>/dev/null || break
  sleep 0.05
done
if [[ ! -s "$workdir/display" ]]; then
  echo "FAIL: Xvfb did not start" >&2
  cat "$workdir/xvfb.txt" >&2
  exit 1
fi

DISPLAY=":$(tr -d '[:space:]' <"$workdir/display")" "$@"
status=$?
exit "$status"
