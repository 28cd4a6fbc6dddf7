#!/usr/bin/env bash
# A launch from the desktop's menu: no terminal on standard input and no
# observer. A dialog asks for the labels; typed in, they name the journal,
# go into the record as the dialog's, and are offered at the next launch,
# where Return takes them again. Quitting the dialog ends the program with
# status 0 before it writes anything. A bad settings file shows its refusal
# in a box on the screen, and the program ends with status 1 after OK.
source "$(dirname "$0")/lib.sh"

start_xvfb
from_menu=1

dialog_window() { xdotool search --onlyvisible --name '^chromamatch: ' 2>/dev/null | head -n 1; }
dialog_shown() { [[ -n $(dialog_window) ]]; }
journals_named() { compgen -G "$workdir/journal/*-observer-AB12-session-S3.csv" | wc -l; }
journals_are() { [[ $(journals_named) -eq $1 ]]; }

# Waits for the dialog and gives it the keyboard.
focus_dialog() {
  wait_until 20 dialog_shown || fail "no labels dialog: $(cat "$workdir/stderr.txt")"
  local dialog
  dialog=$(dialog_window)
  xdotool windowfocus "$dialog" 2>/dev/null || true
  wait_until 10 focus_on "$dialog" || fail "the labels dialog did not take the keyboard"
}

# Waits for the run's journal and record, then ends the run with Alt+F4.
run_and_close() {
  wait_until 20 window_shown || fail "the window was not shown after the labels"
  wait_until 10 journals_are "$1" || fail "no journal named with the labels: $(ls "$workdir/journal" 2>&1)"
  record=$(compgen -G "$workdir/journal/*-observer-AB12-session-S3.csv" | sort | tail -n 1)
  record=${record%.csv}.json
  wait_until 20 test -f "$record" || fail "no record beside the journal"
  xdotool key alt+F4
  wait_for_exit 20
  [[ $exit_code -eq 0 ]] || fail "Alt+F4 ended with $exit_code"
}

start_program window
focus_dialog
xdotool type --delay 20 AB12
xdotool key Tab
xdotool type --delay 20 S3
xdotool key Return
run_and_close 1
python3 - "$record" <<'PY' || fail "the record does not give the labels as the dialog's: $(cat "$record")"
import json, sys
text = open(sys.argv[1]).read()
assert "AB12" in text and "S3" in text and "the start-up dialog" in text, text
PY
[[ $(cat "$XDG_STATE_HOME/chromamatch/last-labels") == $'observer=AB12\nsession=S3' ]] ||
  fail "the last labels kept: $(cat "$XDG_STATE_HOME/chromamatch/last-labels" 2>&1)"

# The next launch offers them: Return alone starts a run with the same labels.
start_program window
focus_dialog
xdotool key Return
run_and_close 2

# Quit: nothing written, status 0.
rm -f "$workdir/data.txt"
before=$(cd "$workdir" && find . -path ./stderr.txt -prune -o -path ./stdout.txt -prune -o -print | sort)
start_program window
focus_dialog
xdotool key Escape
wait_for_exit 20
[[ $exit_code -eq 0 ]] || fail "quitting the dialog ended with $exit_code"
after=$(cd "$workdir" && find . -path ./stderr.txt -prune -o -path ./stdout.txt -prune -o -print | sort)
[[ "$after" == "$before" ]] || fail "quitting the dialog wrote: $(diff <(echo "$before") <(echo "$after"))"

# A bad line in the lab's file: the refusal in a box, then status 1.
mkdir -p "$XDG_CONFIG_DIRS/chromamatch"
printf 'stimulus_white = 120 cd/m2\n' >"$XDG_CONFIG_DIRS/chromamatch/chromamatch.conf"
start_program window
box_up() { [[ -n $(program_windows) ]]; }
wait_until 20 box_up || fail "no box for the bad settings file: $(cat "$workdir/stderr.txt")"
grep -qF "$XDG_CONFIG_DIRS/chromamatch/chromamatch.conf, line 1: stimulus_white is" "$workdir/stderr.txt" ||
  fail "standard error lacks the refusal: $(cat "$workdir/stderr.txt")"
program_running || fail "the program ended before its box was answered"
box=$(program_windows | head -n 1)
xdotool windowfocus "$box" 2>/dev/null || true
wait_until 10 focus_on "$box" || true
xdotool key Return
wait_for_exit 20
[[ $exit_code -eq 1 ]] || fail "the bad settings file ended with $exit_code, not 1"
echo "PASS"
