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

workdir=$(mktemp -d "${TMPDIR:-/tmp}/chromamatch-e2e-XXXXXX")
xvfb_pid=""
program_pid=""

cleanup() {
  if [[ -n "$program_pid" ]] && kill -0 "$program_pid" 2>/dev/null; then
    kill -KILL "$program_pid" 2>/dev/null || true
    wait "$program_pid" 2>/dev/null || true
  fi
  if [[ -n "$xvfb_pid" ]] && kill -0 "$xvfb_pid" 2>/dev/null; then
    kill "$xvfb_pid" 2>/dev/null || true
    wait "$xvfb_pid" 2>/dev/null || true
  fi
  chmod -R u+w "$workdir" 2>/dev/null || true
  rm -rf "$workdir"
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

# Polls a condition every 0.05 s, at most the given number of seconds.
wait_until() {
  local seconds=$1
  shift
  local tries=$((seconds * 20))
  while ((tries-- > 0)); do
    if "$@"; then
      return 0
    fi
    sleep 0.05
  done
  return 1
}

# Starts Xvfb on the first free display from :90 up, 1024x768 at 24 bits.
start_xvfb() {
  local n
  for ((n = 90; n < 190; n++)); do
    [[ -e /tmp/.X$n-lock || -e /tmp/.X11-unix/X$n ]] && continue
    Xvfb ":$n" -screen 0 1024x768x24 -nolisten tcp >"$workdir/xvfb.txt" 2>&1 &
    xvfb_pid=$!
    if wait_until 10 display_ready ":$n"; then
      export DISPLAY=":$n"
      return 0
    fi
    kill "$xvfb_pid" 2>/dev/null || true
    wait "$xvfb_pid" 2>/dev/null || true
    xvfb_pid=""
  done
  fail "no free X display between :90 and :189"
}

display_ready() {
  kill -0 "$xvfb_pid" 2>/dev/null || return 1
  DISPLAY=$1 xdotool getmouselocation >/dev/null 2>&1
}

# Starts the program in the working directory with the given stimulus output.
start_program() {
  local output=$1
  (cd "$workdir" && exec env CHROMAMATCH_STIMULUS_OUTPUT="$output" "$program" >"$workdir/stdout.txt" 2>"$workdir/stderr.txt") &
  program_pid=$!
}

window_shown() {
  xdotool search --onlyvisible --name '^Chromamatch$' >/dev/null 2>&1
}

program_running() {
  kill -0 "$program_pid" 2>/dev/null
}

program_ended() {
  ! program_running
}

# Waits for the program to end and sets exit_code.
wait_for_exit() {
  wait_until "$1" program_ended || fail "the program did not end within $1 s"
  local status=0
  wait "$program_pid" || status=$?
  program_pid=""
  exit_code=$status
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
