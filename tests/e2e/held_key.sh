#!/usr/bin/env bash
# A key held for 3 s with the server's auto-repeat at 30 per second: each
# step sounds a 50 ms tone, so the repeats come faster than they can be
# handled. Those that pile up behind a tone are merged into one key-down, so
# the key steps as fast as the program can follow and stops when released.
#
# Each handled step takes at least its tone, so a key held for T ms can have
# made at most T / 50 steps by its release; at most two more may follow it
# (the one in progress and the last held-back repeat). Counting the steps in
# the report shows whether the backlog was dropped, whatever the load of the
# machine: handling every repeat gives one step per repeat, about 30 per
# second and far above that bound.
source "$(dirname "$0")/lib.sh"

command -v xset >/dev/null 2>&1 || { echo "SKIP: xset is not installed (scripts/install-deps installs it)"; exit 77; }
command -v xev >/dev/null 2>&1 || { echo "SKIP: xev is not installed (scripts/install-deps installs it)"; exit 77; }

start_xvfb
xset r rate 250 30
start_program headless
wait_until 20 window_shown || fail "the window was not shown"

# The presses that the server delivers to the window, repeats included.
window=$(xdotool search --onlyvisible --name '^Chromamatch$')
xev -id "$window" -event keyboard >"$workdir/xev.txt" 2>/dev/null &
xev_pid=$!
sleep 0.5

# whiteU, 0.24, steps by 0.01 at each handled keypad plus.
start_ns=$(date +%s%N)
xdotool keydown KP_Add
sleep 3
xdotool keyup KP_Add
held_ms=$((($(date +%s%N) - start_ns) / 1000000))

# Store the white in slot 1 and write it to data.txt: both queue behind the
# held key's last step.
xdotool key BackSpace F4
wait_until 20 report_complete data.txt 36 || fail "F4 wrote no complete data.txt"
kill "$xev_pid" 2>/dev/null || true
wait "$xev_pid" 2>/dev/null || true
presses=$(grep -c '^KeyPress' "$workdir/xev.txt" || true)
# Keypad plus presses only: BackSpace and F4 came after.
presses=$((presses - 2))

white_u=$(grep -a '^1 ' "$workdir/data.txt" | cut -d' ' -f2)
steps=$(awk -v u="$white_u" 'BEGIN { printf "%d", (u - 0.24) / 0.01 + 0.5 }')
bound=$((held_ms / 50 + 2))
echo "held $held_ms ms: $presses presses delivered, $steps steps handled (at most $bound allowed)"

((presses >= 30)) || fail "the server delivered only $presses presses: no auto-repeat at 30 per second"
((steps >= 10)) || fail "only $steps steps for $presses presses: the held key was not followed"
((steps <= bound)) || fail "$steps steps for a key held $held_ms ms: the repeats queued behind the tones were handled after the release"
echo "PASS"
