# Shared steps of the end-to-end tests: a private Xvfb display, the program
# started in a temporary directory, bounded polling, and cleanup on every exit.
# Sourced by the test scripts; each test takes the program's path as $1.

set -euo pipefail

program=${1:?usage: $0 PATH_TO_CHROMAMATCH}
program=$(realpath "$program")

for tool in Xvfb xdotool; do
  if ! command -v "$tool" >/dev/null 2>&1; then
    echo "SKIP: $tool is not installed (scripts/install-deps installs it)"
    exit 77
  fi
done

source "$(dirname "${BASH_SOURCE[0]}")/../../scripts/xvfb.sh"
workdir=$(mktemp -d "${TMPDIR:-/tmp}/chromamatch-e2e-XXXXXX")
program_pid=""

# Sealed from the machine's own settings: a lab-wide file in /etc/xdg, the
# account's file and any CHROMAMATCH_ variable of the calling shell would
# change what the program shows and writes. Each test starts from empty
# settings folders of its own (a test that means to use settings files gives
# its own places) and none of the program's variables.
# The folders are kept apart from the working directory, whose files some
# tests count.
settings_root=$(mktemp -d "${TMPDIR:-/tmp}/chromamatch-e2e-settings-XXXXXX")
mkdir -p "$settings_root/lab" "$settings_root/account"
export XDG_CONFIG_DIRS="$settings_root/lab" XDG_CONFIG_HOME="$settings_root/account"
# The per-display locks of the program go to a runtime folder of the test's
# own, as the session's /run/user/UID would be.
mkdir -m 0700 "$settings_root/runtime"
export XDG_RUNTIME_DIR="$settings_root/runtime"
# And the account's state (the labels last given at a menu launch).
export XDG_STATE_HOME="$settings_root/state"
while IFS='=' read -r variable _; do
  unset "$variable"
done < <(env | grep -E '^CHROMAMATCH_[A-Z0-9_]*=' | grep -v -E '^CHROMAMATCH_E2E_' || true)

# In a build with the sanitizers every program a test starts writes what
# AddressSanitizer and LeakSanitizer report to a file of its own here
# (sanitizer.PID), wherever its standard error goes. UndefinedBehaviorSanitizer
# writes to standard error (its log_path loses the report when both run in
# one program), which every test keeps in a .txt file here. Any report fails
# the test, however its exit status is judged. Elsewhere nobody reads the
# variable.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}log_path=$workdir/sanitizer"

sanitizer_reports() {
  compgen -G "$workdir/sanitizer.*" >/dev/null ||
    grep -lq ': runtime error: ' "$workdir"/*.txt 2>/dev/null
}

# A program still running at the end is asked to end as the system would
# (SIGTERM), so that a sanitized build looks for leaks as it exits; one that
# has not ended within 10 s is killed.
cleanup() {
  if [[ -n "$program_pid" ]] && kill -0 "$program_pid" 2>/dev/null; then
    kill -TERM "$program_pid" 2>/dev/null || true
    wait_until 10 program_ended || kill -KILL "$program_pid" 2>/dev/null || true
    wait "$program_pid" 2>/dev/null || true
  fi
  xvfb_stop
  local reported=0
  if sanitizer_reports; then
    reported=1
    echo "FAIL: a sanitizer reported:" >&2
    cat "$workdir"/sanitizer.* 2>/dev/null >&2 || true
    grep -h -A 20 ': runtime error: ' "$workdir"/*.txt >&2 || true
  fi
  chmod -R u+w "$workdir" 2>/dev/null || true
  rm -rf "$workdir" "$settings_root"
  if ((reported)); then
    exit 1
  fi
}
trap cleanup EXIT

fail() {
  echo "FAIL: $*" >&2
  if [[ -f "$workdir/stderr.txt" ]]; then
    echo "--- program's standard error:" >&2
    cat "$workdir/stderr.txt" >&2
  fi
  exit 1
}

# Polls a condition every 0.05 s, at most the given number of seconds times
# the patience (3 unless CHROMAMATCH_E2E_PATIENCE says otherwise): the bounds
# only keep a program that will never get there from holding the test, and a
# sanitized build on a machine whose cores are all busy starts and answers
# many times slower than a release build on a quiet one.
wait_until() {
  local seconds=$1
  shift
  local tries=$((seconds * 20 * ${CHROMAMATCH_E2E_PATIENCE:-3}))
  while ((tries-- > 0)); do
    if "$@"; then
      return 0
    fi
    sleep 0.05
  done
  return 1
}

# Starts the private Xvfb screen (scripts/xvfb.sh) and waits until it
# answers xdotool.
start_xvfb() {
  xvfb_start "$workdir" || fail "Xvfb did not start"
  wait_until 10 display_ready "$DISPLAY" || fail "Xvfb display $DISPLAY does not answer"
}

display_ready() {
  kill -0 "$xvfb_pid" 2>/dev/null || return 1
  DISPLAY=$1 xdotool getmouselocation >/dev/null 2>&1
}

# A command prefix that runs the rest of the line with a terminal on its
# standard input, as from a shell: without one the program takes itself to
# be started from the desktop's menu and asks for the labels in a dialog.
# It execs, so the program keeps the process id it is started under.
with_terminal=(python3 -c 'import os, sys
master, terminal = os.openpty()
os.set_inheritable(master, True)
os.dup2(terminal, 0)
os.execvp(sys.argv[1], sys.argv[1:])')

# Starts the program in the working directory (or in $program_dir when that
# is set) with the given stimulus output and the regional settings of LANG
# (C.UTF-8, with a decimal point, unless LANG=... follows among the further
# VAR=value arguments). Its standard output and error go to the working
# directory either way, and its journal to the working directory's "journal"
# folder, not the user's data folder, unless CHROMAMATCH_JOURNAL_DIR=... follows.
# The program gets the arguments of the array program_args, when set, and a
# terminal on its standard input, unless from_menu=1 (as the desktop's menu
# starts it: none).
start_program() {
  local output=$1
  shift
  park_pointer
  local prefix=("${with_terminal[@]}")
  [[ ${from_menu:-0} -eq 1 ]] && prefix=()
  (cd "${program_dir:-$workdir}" && exec env -u LC_ALL -u LC_NUMERIC -u LC_TIME LANG=C.UTF-8 \
    CHROMAMATCH_JOURNAL_DIR="$workdir/journal" "$@" \
    CHROMAMATCH_STIMULUS_OUTPUT="$output" ${prefix[@]+"${prefix[@]}"} "$program" \
    ${program_args[@]+"${program_args[@]}"} >"$workdir/stdout.txt" 2>"$workdir/stderr.txt" </dev/null) &
  program_pid=$!
}

# The window is mapped before the program's first placement of the pointer
# reaches the server, and a move made in between is undone by it: a click
# there would be taken at the start point, or, behind a signal, not at all.
# So a start parks the pointer on the screen's top-left pixel, left of the
# plane, where no start point lies, and the window counts as shown once the
# pointer has left it.
parked_pointer=""
park_pointer() {
  parked_pointer=""
  if xdotool mousemove 0 0 >/dev/null 2>&1; then
    parked_pointer="0 0"
  fi
}

pointer_placed() {
  [[ -z $parked_pointer ]] || pointer_not_at $parked_pointer
}

window_shown() {
  xdotool search --onlyvisible --name '^chromamatch$' >/dev/null 2>&1 && pointer_placed
}

program_running() {
  kill -0 "$program_pid" 2>/dev/null
}

program_ended() {
  ! program_running
}

# Waits for the program to end and sets exit_code (and elapsed_ms, the
# milliseconds since the last mark_time).
mark_time() {
  marked_ns=$(date +%s%N)
}

wait_for_exit() {
  wait_until "$1" program_ended || fail "the program did not end within $1 s"
  local status=0
  wait "$program_pid" || status=$?
  program_pid=""
  exit_code=$status
  elapsed_ms=$((($(date +%s%N) - ${marked_ns:-0}) / 1000000))
}

file_exists() {
  [[ -f "$workdir/$1" ]]
}

# Lines of a report file, each of which must end in CR LF.
report_lines() {
  wc -l <"$workdir/$1"
}

crlf_lines() {
  grep -c $'\r$' "$workdir/$1" || true
}

# True once a report file holds the given number of lines, each ending in
# CR LF: the file exists from its creation on, before its text is written.
report_complete() {
  [[ -f "$workdir/$1" ]] || return 1
  [[ $(report_lines "$1") -eq $2 && $(crlf_lines "$1") -eq $2 ]]
}

# True while the pointer is not on the given screen pixel.
pointer_not_at() {
  [[ $(xdotool getmouselocation) != "x:$1 y:$2 "* ]]
}

# Clicks the left button at a screen pixel, then waits until the click has
# placed the pointer on the next start point, so that the next move is made
# from there, as an operator's after the sample cue, and sets placed_at to
# where the pointer then stands ("x,y"). The jump follows the sample's row in
# the journal, so it is what says the click was taken: sample_taken is 1 after
# it, 0 when the pointer stayed (a box took the click; or, one time in many
# thousands, the new start point is the clicked pixel itself).
click_sample_at() {
  xdotool mousemove "$1" "$2"
  xdotool click 1
  sample_taken=1
  wait_until 10 pointer_not_at "$1" "$2" || sample_taken=0
  placed_at=$(xdotool getmouselocation | sed -E 's/^x:([0-9]+) y:([0-9]+) .*/\1,\2/')
}

# The program's visible windows: its main window and, while one is up, its
# error box (both carry the program's title).
program_windows() {
  xdotool search --onlyvisible --name '^chromamatch$' 2>/dev/null || true
}

box_shown() {
  [[ $(program_windows | wc -l) -eq 2 ]]
}

no_box() {
  [[ $(program_windows | wc -l) -eq 1 ]]
}

focus_on() {
  [[ $(xdotool getwindowfocus 2>/dev/null) == "$1" ]]
}

# Acknowledges the error box that is up with Return, as an operator who has
# clicked into it first would: the box is given the keyboard focus before the
# key is sent, so that the key cannot reach the blocked main window while the
# box is still being mapped. Waits until the box has gone.
press_ok_on_box() {
  local box
  # The box was made after the main window, so its window id is the larger.
  box=$(program_windows | sort -n | tail -n 1)
  xdotool windowfocus "$box" 2>/dev/null || true
  wait_until 10 focus_on "$box" || true
  xdotool key Return
  wait_until 10 no_box || fail "the error box did not close on Return"
}

# True once the run's record (the file given) says where the windows went:
# the last thing start-up writes, a moment after the window is shown.
placement_recorded() {
  [[ -f "$1" ]] &&
    python3 -c 'import json, sys; sys.exit(json.load(open(sys.argv[1]))["window_placement"] is None)' "$1" 2>/dev/null
}

# Rows of a kind ("sample" or "store") in the run's journal, told by its
# kind column, whole ones only: those that end in CR LF.
journal_rows() {
  local kind=$1
  shift
  awk -F, -v kind="$kind" '
    NR == 1 { sub(/\r$/, ""); for (i = 1; i <= NF; i++) column[$i] = i; next }
    /\r$/ { sub(/\r$/, ""); if ($column["kind"] == kind) n++ }
    END { print n + 0 }' "$@" 2>/dev/null
}

# The one journal file of a run in the given folder, once it is there: the
# journal is made while the window is being shown, so a shown window is no
# sign that it exists yet. Sets journal to its path.
only_journal_in() {
  local found
  found=$(find "$1" -maxdepth 1 -name '*.csv' 2>/dev/null)
  [[ -n "$found" && $(wc -l <<<"$found") -eq 1 ]] || return 1
  journal=$found
}

journal_samples() {
  journal_rows sample "$@"
}
