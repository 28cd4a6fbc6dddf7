#!/usr/bin/env bash
# The program's command line, run for real: --help and --version answer
# without a display; anything else is refused with status 2 before Qt starts
# (so before any window or tone); Qt's own options reach Qt and the program
# goes on to start-up, here up to the missing stimulus device (status 1).
# Usage: command_line.sh PROGRAM VERSION SOURCE_DIR
source "$(dirname "$0")/lib.sh"
version=${2:?usage: $0 PROGRAM VERSION SOURCE_DIR}
source_dir=${3:?usage: $0 PROGRAM VERSION SOURCE_DIR}

# Runs the program in the working directory without a display; sets status,
# and leaves its output in out.txt and err.txt.
run_without_display() {
  status=0
  (cd "$workdir" && exec env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM -u LC_ALL LANG=C.UTF-8 \
    CHROMAMATCH_STIMULUS_OUTPUT=none "$program" "$@" >"$workdir/out.txt" 2>"$workdir/err.txt") || status=$?
}

no_files_written() {
  local files
  files=$(cd "$workdir" && ls | grep -v -x -e out.txt -e err.txt -e xvfb.txt -e display.txt || true)
  [[ -z "$files" ]] || fail "files written: $files"
}

run_without_display --help
[[ $status -eq 0 ]] || fail "--help ended with $status: $(cat "$workdir/err.txt")"
[[ $(head -n 1 "$workdir/out.txt") == "Usage: chromamatch "* ]] || fail "--help does not begin with the usage line"
[[ ! -s "$workdir/err.txt" ]] || fail "--help wrote to standard error: $(cat "$workdir/err.txt")"
# Every setting the program and its library read is in the help.
for variable in $(grep -rhoE '"CHROMAMATCH_[A-Z0-9_]+"' "$source_dir/src" "$source_dir/vsgv8/src" | tr -d '"' | sort -u); do
  grep -q "$variable" "$workdir/out.txt" || fail "--help does not name $variable"
done

run_without_display --version
[[ $status -eq 0 ]] || fail "--version ended with $status"
[[ $(head -n 1 "$workdir/out.txt") == "chromamatch $version" ]] || fail "--version begins \"$(head -n 1 "$workdir/out.txt")\""
# Then the copyright line of LICENSE and the licence's name.
[[ $(sed -n 2p "$workdir/out.txt") == "$(grep -m 1 '^Copyright' "$source_dir/LICENSE")" ]] ||
  fail "--version does not give LICENSE's copyright line: $(cat "$workdir/out.txt")"
grep -q '^License: MIT' "$workdir/out.txt" || fail "--version does not name the MIT licence: $(cat "$workdir/out.txt")"

# Without a display Qt would abort, so status 2 shows the refusal came first;
# status 1 with the stimulus device's message shows that Qt took its options
# (those of every platform) and start-up ran.
cases=(
  "2|unknown option --bogus|--bogus"
  "2|unexpected argument report.txt|report.txt"
  "2|the option -platform needs a value|-platform"
  "2|the option -display is not one of this platform's|-platform offscreen -display :1"
  "1|stimulus device cannot be opened|-platform offscreen"
  "1|stimulus device cannot be opened|--platform offscreen -reverse -style=fusion -qwindowtitle Lab -qwindowgeometry 800x600+0+0 -session s1"
)
for c in "${cases[@]}"; do
  IFS='|' read -r want text line <<<"$c"
  read -r -a args <<<"$line"
  run_without_display "${args[@]}"
  [[ $status -eq $want ]] || fail "\"$line\" ended with $status, not $want: $(cat "$workdir/err.txt")"
  grep -q -F "$text" "$workdir/err.txt" || fail "\"$line\": no \"$text\" in: $(cat "$workdir/err.txt")"
  [[ ! -s "$workdir/out.txt" ]] || fail "\"$line\" wrote to standard output: $(cat "$workdir/out.txt")"
  if [[ $want -eq 2 ]]; then
    grep -q '^Usage: chromamatch ' "$workdir/err.txt" || fail "\"$line\": no usage line"
  fi
done
no_files_written

start_xvfb
status=0
(cd "$workdir" && exec env -u DISPLAY CHROMAMATCH_STIMULUS_OUTPUT=none "${with_terminal[@]}" "$program" \
  -display "$DISPLAY" -name chromamatch-lab -nograb >"$workdir/out.txt" 2>"$workdir/err.txt") || status=$?
[[ $status -eq 1 ]] || fail "X11's options ended with $status, not 1: $(cat "$workdir/err.txt")"
grep -q "stimulus device cannot be opened" "$workdir/err.txt" || fail "X11's options did not reach start-up: $(cat "$workdir/err.txt")"
no_files_written
echo "PASS"
