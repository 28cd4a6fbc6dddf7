#!/usr/bin/env bash
# The program with its stimulus window on one 1024x768 screen under Xvfb and
# no window manager: the preview stays above the full-screen control window
# and shows the colour under the pointer, and Alt+F4 still ends the program
# although the stimulus window is open.
# Usage: stimulus_window.sh PROGRAM SCREEN_PROBE. Skipped (77) without
# Xvfb or xdotool.
probe=$(realpath "${2:?screen probe}")
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"

start_xvfb
start_program window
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
wait_for_exit 10
[[ $exit_code -eq 0 ]] || fail "Alt+F4 ended the program with the stimulus window open with exit code $exit_code"
echo "PASS"
