#!/usr/bin/env bash
# NOT RUN BY CTEST (tests/e2e/CMakeLists.txt builds its virtual pointer but
# registers no test): it does not pass reliably. In a headless sway 1.7 with
# Xwayland 22, a warp that Xwayland emulates (pointer locked while the cursor
# is hidden) holds while the pointer stays hidden, but once the program shows
# the cursor again the compositor at times puts the pointer back where its
# own cursor was: a first click was seen taken on the plane's edge, near that
# cursor, and another not taken at all (its cause not pinned down). Run it by
# hand:
#   bash tests/e2e/wayland_sway.sh build/app/chromamatch/chromamatch \
#     build/tests/e2e/e2e_virtual_pointer
#
# The program in a real Wayland session: a headless sway with Xwayland, as an
# unprivileged user of its own, driven by a virtual pointer. Through Xwayland
# (the program's choice in a Wayland session) the second trial must start at
# its start point: chosen point minus trial start equals the motion given, to
# the pixel, and the journal marks the trial reached. Natively, where no
# client can place the pointer, the operator is told at once.
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"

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
stop_compositor() {
  exec 7>&- 2>/dev/null || true
  if [[ -n "$compositor_pid" ]] && kill -0 "$compositor_pid" 2>/dev/null; then
    kill -TERM "$compositor_pid" 2>/dev/null || true
    wait "$compositor_pid" 2>/dev/null || true
  fi
}
trap 'cleanup_program_first' EXIT
cleanup_program_first() {
  local status=$?
  if [[ -n "$program_pid" ]] && kill -0 "$program_pid" 2>/dev/null; then
    signal_program
  fi
  stop_compositor
  cleanup
  exit "$status"
}

# One output larger than the plane's 1024 × 768 pixels; the session's
# variables, as the compositor gives them to its clients, written to a file.
cat >"$workdir/sway.conf" <<CONF
xwayland enable
output HEADLESS-1 resolution 1280x1024
exec env > $workdir/session.env
CONF
"${as_user[@]}" env -i PATH="$PATH" XDG_RUNTIME_DIR="$runtime" WLR_BACKENDS=headless WLR_LIBINPUT_NO_DEVICES=1 \
  WLR_RENDERER=pixman sway -c "$workdir/sway.conf" >"$workdir/sway.txt" 2>&1 &
compositor_pid=$!

session_ready() {
  kill -0 "$compositor_pid" 2>/dev/null || return 1
  grep -q '^SWAYSOCK=' "$workdir/session.env" 2>/dev/null && grep -q '^DISPLAY=' "$workdir/session.env"
}
if ! wait_until 20 session_ready; then
  echo "SKIP: sway does not start here:"
  cat "$workdir/sway.txt"
  exit 77
fi
session_value() { sed -n "s/^$1=//p" "$workdir/session.env"; }
session=(XDG_RUNTIME_DIR="$runtime" WAYLAND_DISPLAY="$(session_value WAYLAND_DISPLAY)"
  DISPLAY="$(session_value DISPLAY)" SWAYSOCK="$(session_value SWAYSOCK)" XDG_SESSION_TYPE=wayland)
in_session() { "${as_user[@]}" env "${session[@]}" "$@"; }

# The virtual pointer lives as long as the session: commands go to it through
# a pipe, and each is waited for until the compositor has taken it.
mkfifo "$workdir/pointer.in"
[[ ${#as_user[@]} -eq 0 ]] || chown "$user" "$workdir/pointer.in"
in_session "$virtual_pointer" <"$workdir/pointer.in" >"$workdir/pointer.out" 2>"$workdir/pointer.txt" &
pointer_pid=$!
exec 7>"$workdir/pointer.in"
pointer_answers() { [[ $(grep -c "$1" "$workdir/pointer.out" 2>/dev/null) -ge $2 ]]; }
wait_until 10 pointer_answers ready 1 || fail "the virtual pointer did not start: $(cat "$workdir/pointer.txt")"
commands=0
pointer() {
  echo "$*" >&7
  commands=$((commands + 1))
  wait_until 10 pointer_answers done "$commands" || fail "the compositor did not take: $*"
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

program_window() { in_session swaymsg -t get_tree 2>/dev/null | grep -q '"name": "chromamatch"'; }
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
# A sample's chosen point minus its trial start, in screen pixels ("dx,dy").
offset_of_sample() {
  awk -F, -v number="$2" '
    NR == 1 { sub(/\r$/, ""); for (i = 1; i <= NF; i++) column[$i] = i; next }
    { sub(/\r$/, "") }
    $column["kind"] == "sample" && $column["sample"] == number {
      du = ($column["chosen_u"] - $column["trial_start_u"]) * 1180
      dv = ($column["chosen_v"] - $column["trial_start_v"]) * 1180
      printf "%d,%d\n", (du < 0 ? du - 0.5 : du + 0.5), -(dv < 0 ? dv - 0.5 : dv + 0.5)
    }' "$1"
}

# The observer's label is given, so that the program, with no terminal on its
# standard input, asks for none in a dialog.
run_in_session() {
  local platform=$1 journal_dir=$workdir/journal-$1
  mkdir -p "$journal_dir"
  [[ ${#as_user[@]} -eq 0 ]] || chown "$user" "$journal_dir"
  local chosen=()
  [[ $platform == wayland ]] && chosen=(QT_QPA_PLATFORM=wayland)
  (cd "$workdir" && exec "${as_user[@]}" env "${session[@]}" ${chosen[@]+"${chosen[@]}"} \
    XDG_CONFIG_DIRS="$XDG_CONFIG_DIRS" XDG_CONFIG_HOME="$XDG_CONFIG_HOME" LANG=C.UTF-8 \
    CHROMAMATCH_JOURNAL_DIR="$journal_dir" CHROMAMATCH_STIMULUS_OUTPUT=headless "$program" --observer E2E \
    >"$workdir/stdout-$platform.txt" 2>"$workdir/stderr.txt" </dev/null) &
  program_pid=$!
  wait_until 20 program_focused || fail "$platform: the window is not shown and focused in sway"
  wait_until 20 only_journal_in "$journal_dir" || fail "$platform: no journal"
}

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

# Through Xwayland, the program's own choice in a Wayland session.
run_in_session xcb
# The first report over the window places the pointer on the first start
# point again (placed while the window was not yet mapped).
before=$(x_pointer)
pointer motion 2 2
wait_until 10 x_pointer_not "$before" || fail "xcb: the pointer was not placed on the first start point"
placed=$(x_pointer)
pointer motion 3 4
wait_until 10 x_pointer_not "$placed" || fail "xcb: the motion after the placement did not arrive"
clicked=$(x_pointer)
left_click
wait_until 10 samples_in_journal "$workdir/journal-xcb" 1 || fail "xcb: the first click was not recorded"
# The click placed the pointer on the second start point (in the same
# handler that wrote the row, so possibly before the row was seen here); the
# X server says where, and the motion given must continue from there.
wait_until 10 x_pointer_not "$clicked" || fail "xcb: the pointer was not placed on the second start point"
start=$(x_pointer)
pointer motion 7 -5
wait_until 10 x_pointer_at "$((${start%,*} + 7)),$((${start#*,} - 5))" ||
  fail "xcb: the motion did not continue from the start point $start (now at $(x_pointer))"
left_click
wait_until 10 samples_in_journal "$workdir/journal-xcb" 2 || fail "xcb: the second click was not recorded: $(cat "$journal")"
[[ $(offset_of_sample "$journal" 2) == "7,-5" ]] ||
  fail "xcb: the second trial's chosen point is $(offset_of_sample "$journal" 2) from its start, not 7,-5"
[[ $(sample_field "$journal" 2 start_reached) == 1 ]] || fail "xcb: the second trial is not marked reached"
grep -q 'not put on the start point' "$workdir/stderr.txt" && fail "xcb: a placement that worked was reported as missed"
end_program

# Natively: the pointer cannot be placed; told at start-up, on standard
# error once. (Clicks of the virtual pointer did not reach the native window
# in this set-up; that its samples are marked is held by the core's tests.)
run_in_session wayland
told() { [[ $(grep -c 'not put on the start point' "$workdir/stderr.txt") -eq 1 ]]; }
wait_until 10 told || fail "wayland: the operator was not told that the pointer cannot be placed"
end_program
echo "PASS"
