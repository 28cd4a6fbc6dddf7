#!/usr/bin/env bash
# Without a stimulus device the program says why on standard error and ends
# with a non-zero status, shows no window and writes no file.
source "$(dirname "$0")/lib.sh"

start_xvfb
start_program none
wait_for_exit 20
[[ $exit_code -ne 0 ]] || fail "exit code 0 although the stimulus device could not be opened"
grep -q "stimulus device cannot be opened" "$workdir/stderr.txt" || fail "no message naming the cause"
files=$(cd "$workdir" && ls | grep -v -e '^stdout.txt$' -e '^stderr.txt$' -e '^xvfb.txt$' || true)
[[ -z "$files" ]] || fail "files written: $files"
echo "PASS"
