# The one way the project's scripts start a virtual screen: Xvfb at
# 1024x768, 24 bits (XVFB_SIZE=1920x1080 for a larger screen, XVFB_DEPTH=30 for
# 10 bits a channel, XVFB_SECOND_SIZE=1280x1024 for a second X screen of that
# size). Sourced by scripts/run and the test scripts.
#
# xvfb_start DIR [LAUNCHER...] starts Xvfb (through LAUNCHER, e.g. setsid,
# when given), waits at most 30 s (a loaded machine starts it slowly) until
# it accepts clients, exports DISPLAY and sets xvfb_pid; DIR holds its
# display number and log. Xvfb picks a free display number itself and writes
# it to a descriptor (-displayfd), so scripts running side by side never race
# for one. Without -noreset the server resets whenever its last client
# leaves, as after each xdotool call, and refuses the next client meanwhile.
# Returns 1, with Xvfb's own log on standard error, when it does not start.
xvfb_pid=""

xvfb_start() {
  local dir=$1
  shift
  local second=()
  [[ -n ${XVFB_SECOND_SIZE:-} ]] && second=(-screen 1 "${XVFB_SECOND_SIZE}x${XVFB_DEPTH:-24}")
  # A number left from an earlier server in DIR would be read before the
  # redirection below empties the file.
  rm -f "$dir/display.txt"
  "$@" Xvfb -displayfd 3 -noreset -screen 0 "${XVFB_SIZE:-1024x768}x${XVFB_DEPTH:-24}" ${second[@]+"${second[@]}"} \
    -nolisten tcp \
    3>"$dir/display.txt" 2>"$dir/xvfb.txt" &
  xvfb_pid=$!
  local tries
  for ((tries = 600; tries > 0; tries--)); do
    grep -q '^[0-9][0-9]*$' "$dir/display.txt" 2>/dev/null && break
    kill -0 "$xvfb_pid" 2>/dev/null || break
    sleep 0.05
  done
  if ! grep -q '^[0-9][0-9]*$' "$dir/display.txt" 2>/dev/null; then
    echo "Xvfb did not start:" >&2
    cat "$dir/xvfb.txt" >&2
    xvfb_stop
    return 1
  fi
  export DISPLAY=":$(tr -d '[:space:]' <"$dir/display.txt")"
}

# Stops the Xvfb that xvfb_start started, if it still runs.
xvfb_stop() {
  if [[ -n "$xvfb_pid" ]] && kill -0 "$xvfb_pid" 2>/dev/null; then
    kill "$xvfb_pid" 2>/dev/null || true
    wait "$xvfb_pid" 2>/dev/null || true
  fi
  xvfb_pid=""
}
