#!/usr/bin/env bash
# The program in a real Wayland session: a headless sway with Xwayland, as an
# unprivileged user of its own, driven by a virtual pointer.
#
# Through Xwayland (the program's choice in a Wayland session), in a sway
# that locks the pointer for Xwayland: the second trial must start at its
# start point (the pixel the journal's first row names), and its chosen point
# minus its trial start equals the motion given, to the pixel, with the
# trial marked reached. In a sway as Debian configures it (no seat section,
# so it never locks the pointer): the operator is told within a trial and the
# trial is marked. Natively, where no client can place the pointer, the
# operator is told at once.
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
# A command that fails outside a check ends the test, and says which.
set -E
trap 'echo "FAIL: line $LINENO: \"$BASH_COMMAND\" ended with status $?" >&2' ERR

virtual_pointer=${2:?usage: $0 PATH_TO_CHROMAMATCH PATH_TO_VIRTUAL_POINTER}
for tool in sway Xwayland swaymsg; do
  if ! command -v "$tool" >/dev/null 2>&1; then
    echo "SKIP: $tool is not installed (scripts/install-deps installs it)"
    exit 77
  fi
done

# The compositor refuses to run as root: as root, it and the program run as
# a user of their own, made here when missing.
as_user=()
if [[ $(id -u) -eq 0 ]]; then
  user=chromamatch-e2e
  if ! id "$user" >/dev/null 2>&1 && ! useradd --system --no-create-home --shell /usr/sbin/nologin "$user" 2>/dev/null; then
    echo "SKIP: running as root, and no unprivileged user for the compositor could be made"
    exit 77
  fi
  as_user=(runuser -u "$user" --)
  chown -R "$user" "$workdir" "$settings_root"
  if ! "${as_user[@]}" test -x "$program"; then
    echo "SKIP: the user $user cannot run $program"
    exit 77
  fi
fi

runtime=$workdir/runtime
mkdir -m 0700 "$runtime"
[[ ${#as_user[@]} -eq 0 ]] || chown "$user" "$runtime"

compositor_pid=""
pointer_pid=""
# The program first, then the virtual pointer (its device must not go while
# Xwayland holds a pointer constraint), then the compositor.
stop_compositor() {
  exec 7>&-
  [[ -z "$pointer_pid" ]] || wait "$pointer_pid" 2>/dev/null || true
  pointer_pid=""
  if [[ -n "$compositor_pid" ]] && kill -0 "$compositor_pid" 2>/dev/null; then
    kill -TERM "$compositor_pid" 2>/dev/null || true
    wait "$compositor_pid" 2>/dev/null || true
  fi
  compositor_pid=""
}
trap 'cleanup_program_first' EXIT
cleanup_program_first() {
  local status=$?
  if [[ -n "$program_pid" ]] && kill -0 "$program_pid" 2>/dev/null; then
    signal_program
    wait_until 10 program_ended || true
  fi
  stop_compositor
  cleanup
  exit "$status"
}

# A sway named $1 with one output larger than the plane's 1024 × 768 pixels
# and the further configuration lines given; the session's variables, as the
# compositor gives them to its clients, written to a file; the virtual
# pointer, which lives as long as the compositor: commands go to it through a
# pipe, and each is waited for until the compositor has taken it.
start_compositor() {
  local name=$1
  shift
  compositor=$name
  {
    echo "xwayland enable"
    echo "output HEADLESS-1 resolution 1280x1024"
    printf '%s\n' "$@"
    echo "exec env > $workdir/session-$name.env"
  } >"$workdir/sway-$name.conf"
  "${as_user[@]}" env -i PATH="$PATH" XDG_RUNTIME_DIR="$runtime" WLR_BACKENDS=headless WLR_LIBINPUT_NO_DEVICES=1 \
    WLR_RENDERER=pixman sway -c "$workdir/sway-$name.conf" >"$workdir/sway-$name.txt" 2>&1 &
  compositor_pid=$!
  if ! wait_until 20 session_ready; then
    echo "SKIP: sway does not start here:"
    cat "$workdir/sway-$name.txt"
    exit 77
  fi
  session=(XDG_RUNTIME_DIR="$runtime" WAYLAND_DISPLAY="$(session_value WAYLAND_DISPLAY)"
    DISPLAY="$(session_value DISPLAY)" SWAYSOCK="$(session_value SWAYSOCK)" XDG_SESSION_TYPE=wayland)
  rm -f "$workdir/pointer.in"
  mkfifo "$workdir/pointer.in"
  [[ ${#as_user[@]} -eq 0 ]] || chown "$user" "$workdir/pointer.in"
  in_session "$virtual_pointer" <"$workdir/pointer.in" >"$workdir/pointer-$name.out" 2>"$workdir/pointer-$name.txt" &
  pointer_pid=$!
  exec 7>"$workdir/pointer.in"
  commands=0
  wait_until 10 pointer_answers ready 1 || fail "the virtual pointer did not start: $(cat "$workdir/pointer-$name.txt")"
}
session_ready() {
  kill -0 "$compositor_pid" 2>/dev/null || return 1
  grep -q '^SWAYSOCK=' "$workdir/session-$compositor.env" 2>/dev/null &&
    grep -q '^DISPLAY=' "$workdir/session-$compositor.env"
}
session_value() { sed -n "s/^$1=//p" "$workdir/session-$compositor.env"; }
in_session() { "${as_user[@]}" env "${session[@]}" "$@"; }

pointer_answers() { [[ $(grep -c "$1" "$workdir/pointer-$compositor.out" 2>/dev/null) -ge $2 ]]; }
pointer() {
  echo "$*" >&7
  commands=$((commands + 1))
  wait_until 10 pointer_answers done "$commands" || fail "$compositor: the compositor did not take: $*"
}
left_click() {
  pointer press
  pointer release
}

# The X server's pointer, "x,y"; under Xwayland it follows the compositor's
# only while the pointer is over an X window.
x_pointer() { in_session xdotool getmouselocation 2>/dev/null | sed -E 's/^x:([0-9]+) y:([0-9]+) .*/\1,\2/'; }
x_pointer_not() { [[ $(x_pointer) != "$1" ]]; }
x_pointer_at() { [[ $(x_pointer) == "$1" ]]; }

# The program's window holds the focus in sway's tree, and is shown: a
# compositor hands the pointer constraint that Xwayland's warps need only to
# the focused window, and motions before it is mapped go elsewhere.
program_focused() {
  in_session swaymsg -t get_tree 2>/dev/null | python3 -c '
import json, sys
def nodes(node):
    yield node
    for child in node.get("nodes", []) + node.get("floating_nodes", []):
        yield from nodes(child)
sys.exit(0 if any(n.get("name") == "chromamatch" and n.get("focused") and n.get("visible", True)
                  for n in nodes(json.load(sys.stdin))) else 1)'
}
samples_in_journal() { only_journal_in "$1" && [[ $(journal_samples "$journal") -ge $2 ]]; }

# Field of a journal's sample row, by column name.
sample_field() {
  awk -F, -v number="$2" -v name="$3" '
    NR == 1 { sub(/\r$/, ""); for (i = 1; i <= NF; i++) column[$i] = i; next }
    { sub(/\r$/, "") } $column["kind"] == "sample" && $column["sample"] == number { print $column[name] }' "$1"
}
# Chromaticity (u', v') to the window's pixel "x,y": 1180 pixels per unit,
# the plane's first column 256, its v' counted up from row 767.
pixel_of() {
  awk -v u="$1" -v v="$2" 'BEGIN { printf "%d,%d\n", int(u * 1180 + 0.5) + 256, 767 - int(v * 1180 + 0.5) }'
}
# Where the sample's row says the next trial begins, and where its own began.
next_start_of_sample() { pixel_of "$(sample_field "$1" "$2" start_u)" "$(sample_field "$1" "$2" start_v)"; }
trial_start_of_sample() { pixel_of "$(sample_field "$1" "$2" trial_start_u)" "$(sample_field "$1" "$2" trial_start_v)"; }
chosen_of_sample() { pixel_of "$(sample_field "$1" "$2" chosen_u)" "$(sample_field "$1" "$2" chosen_v)"; }
moved() { echo "$((${1%,*} + $2)),$((${1#*,} + $3))"; }

# The observer's label is given, so that the program, with no terminal on its
# standard input, asks for none in a dialog; the labels take no clicks, so
# that every click on the plane is a sample wherever a start point falls.
run_in_session() {
  local platform=$1
  journal_dir=$workdir/journal-$compositor-$platform
  # The current run's standard error is stderr.txt, which fail shows; the
  # earlier runs' are kept beside it.
  errors=$workdir/stderr.txt
  [[ ! -f "$errors" ]] || mv "$errors" "$workdir/stderr-before-$compositor-$platform.txt"
  mkdir -p "$journal_dir"
  [[ ${#as_user[@]} -eq 0 ]] || chown "$user" "$journal_dir"
  local chosen=()
  # Natively, what Qt's Wayland plugin leaves at the end is found through
  # libwayland and Mesa, built without frame pointers: the slow unwinder
  # reaches the plugin's frames, by which tests/sanitizers suppresses it.
  [[ $platform == wayland ]] && chosen=(QT_QPA_PLATFORM=wayland ASAN_OPTIONS="$ASAN_OPTIONS:fast_unwind_on_malloc=0")
  (cd "$workdir" && exec "${as_user[@]}" env "${session[@]}" ${chosen[@]+"${chosen[@]}"} \
    XDG_CONFIG_DIRS="$XDG_CONFIG_DIRS" XDG_CONFIG_HOME="$XDG_CONFIG_HOME" LANG=C.UTF-8 \
    CHROMAMATCH_JOURNAL_DIR="$journal_dir" CHROMAMATCH_STIMULUS_OUTPUT=headless \
    CHROMAMATCH_LABELS_TAKE_POINTER=no "$program" --observer E2E \
    >"$workdir/stdout-$compositor-$platform.txt" 2>"$errors" </dev/null) &
  program_pid=$!
  wait_until 20 program_focused || fail "$compositor $platform: the window is not shown and focused in sway"
  wait_until 20 only_journal_in "$journal_dir" || fail "$compositor $platform: no journal"
}
told() { [[ $(grep -c 'not put on the start point' "$errors") -ge 1 ]]; }
told_once() { [[ $(grep -c 'not put on the start point' "$errors") -eq 1 ]]; }

# The program itself: as root, the child of runuser.
signal_program() {
  if ((${#as_user[@]})); then
    pkill -TERM -P "$program_pid" 2>/dev/null || true
  else
    kill -TERM "$program_pid" 2>/dev/null || true
  fi
}
end_program() {
  signal_program
  wait_for_exit 20
}

# Clicks sample $1, then waits until the X server has the pointer on the
# next trial's start, which the sample's row names; sets start.
click_sample() {
  left_click
  wait_until 10 samples_in_journal "$journal_dir" "$1" || fail "$compositor: click $1 was not recorded: $(cat "$journal")"
  start=$(next_start_of_sample "$journal" "$1")
  wait_until 10 x_pointer_at "$start" ||
    fail "$compositor: the pointer was not placed on the start point $start (it is at $(x_pointer))"
  # A second answer of the X server: Xwayland gives it only after it has
  # sent the compositor its lock of the pointer for the warp.
  wait_until 10 x_pointer_at "$start" || fail "$compositor: the pointer left the start point $start unmoved"
}

# The first trial: the start-up placement came before the window was mapped,
# and is made again at the window's first pointer report. The motions go
# wherever that left the pointer; the click is a sample on the plane.
first_trial() {
  pointer motion 2 2
  pointer motion 3 4
  click_sample 1
}

# A sway that locks the pointer for Xwayland (any seat section does).
start_compositor locking "seat * pointer_constraint enable"
run_in_session xcb
first_trial
# The second trial: a motion with the crosshair hidden, one with it shown.
pointer motion 7 -5
wait_until 10 x_pointer_at "$(moved "$start" 7 -5)" ||
  fail "locking: the hidden motion did not continue from the start point $start (now at $(x_pointer))"
pointer motion 1 1
wait_until 10 x_pointer_at "$(moved "$start" 8 -4)" ||
  fail "locking: the motion once the crosshair was back did not continue (now at $(x_pointer), start $start)"
second=$start
click_sample 2
[[ $(trial_start_of_sample "$journal" 2) == "$second" ]] ||
  fail "locking: the second trial's start is $(trial_start_of_sample "$journal" 2), not $second"
[[ $(chosen_of_sample "$journal" 2) == "$(moved "$second" 8 -4)" ]] ||
  fail "locking: the second trial's chosen point is $(chosen_of_sample "$journal" 2), not 8,-4 from its start $second"
[[ $(sample_field "$journal" 2 start_reached) == 1 ]] || fail "locking: the second trial is not marked reached"
# The first trial began on its start point too: its chosen point is the
# motions given after the pointer was placed again, both, the second, or
# none (a busy program reads them as one report, the one that places again).
first_offset=$(chosen_of_sample "$journal" 1)
first_start=$(trial_start_of_sample "$journal" 1)
first_offset="$((${first_offset%,*} - ${first_start%,*})),$((${first_offset#*,} - ${first_start#*,}))"
[[ $first_offset == 5,6 || $first_offset == 3,4 || $first_offset == 0,0 ]] ||
  fail "locking: the first trial's chosen point is $first_offset from its start $first_start, not the motion given"
! told || fail "locking: a placement that worked was reported as missed: $(cat "$errors")"
end_program

# Natively: the pointer cannot be placed; told at start-up, on standard
# error once, and the click is still a sample, marked.
run_in_session wayland
wait_until 10 told_once || fail "wayland: the operator was not told that the pointer cannot be placed"
pointer motion 2 2
left_click
wait_until 10 samples_in_journal "$journal_dir" 1 || fail "wayland: the click was not recorded"
[[ $(sample_field "$journal" 1 start_reached) == 0 ]] || fail "wayland: a trial whose start could not be placed is marked reached"
end_program
stop_compositor

# sway as Debian configures it: no seat section, so no lock. Xwayland follows
# the hidden motion from the start point, and the pointer jumps back to the
# compositor's once the crosshair is back. The jump is seen at the first
# motion that reaches Xwayland after the program has shown the crosshair;
# a motion that overtakes the program's showing it is still judged as
# continuing, so each further trial tries again.
start_compositor stock
run_in_session xcb
first_trial
for trial in 2 3 4 5; do
  pointer motion 7 -5
  wait_until 10 x_pointer_at "$(moved "$start" 7 -5)" ||
    fail "stock: the hidden motion did not continue from the start point $start (now at $(x_pointer))"
  pointer motion 1 1
  wait_until 10 x_pointer_not "$(moved "$start" 7 -5)" || fail "stock: the motion once the crosshair was back did not arrive"
  if told; then
    break
  fi
  click_sample "$trial"
done
told_once || fail "stock: the operator was not told that the placement failed"
left_click
wait_until 10 samples_in_journal "$journal_dir" "$trial" || fail "stock: the click after the miss was not recorded"
[[ $(sample_field "$journal" "$trial" start_reached) == 0 ]] || fail "stock: the trial whose start was missed is marked reached"
end_program
echo "PASS"
