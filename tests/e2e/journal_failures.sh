#!/usr/bin/env bash
# A journal that cannot be kept is not fatal, and is told once:
# 1. its folder cannot be made (a file stands in its way): one error box at
#    start-up, none at the clicks after it, and F4 writes every sample;
# 2. a full file system (a 12 kB tmpfs, root only): one error box at the
#    click that does not fit, none at the clicks after it, every sample in
#    "data.txt", and the journal holds whole rows only.
source "$(dirname "$0")/lib.sh"

small="$workdir/small"
trap 'umount -l "$small" 2>/dev/null || true; cleanup' EXIT

told() { grep -c "The journal .* cannot be $1" "$workdir/stderr.txt" || true; }

start_xvfb

# 1. The folder cannot be made.
echo "in the way" >"$workdir/blocker"
start_program headless CHROMAMATCH_JOURNAL_DIR="$workdir/blocker/journal"
wait_until 20 window_shown || fail "the window was not shown"
wait_until 10 box_shown || fail "no error box at start-up for a journal that cannot be created"
[[ $(told created) -eq 1 ]] || fail "not told once, with the path, that the journal cannot be created"
grep -q "$workdir/blocker/journal/.*\.csv cannot be created: Not a directory" "$workdir/stderr.txt" ||
  fail "the message lacks the path or the cause: $(cat "$workdir/stderr.txt")"
press_ok_on_box
for at in "600 500" "650 420" "700 600"; do
  click_sample_at $at
  ((sample_taken)) || fail "the click at $at took no sample"
  no_box || fail "a second error box at a click"
done
# F4 is handled after any box those clicks put up, and a box would hold it.
xdotool key F4
wait_until 10 report_complete data.txt 39 || fail "F4 did not write the 3 samples"
[[ $(told created) -eq 1 ]] || fail "told more than once"
xdotool key alt+F4
wait_for_exit 10
[[ $exit_code -eq 0 ]] || fail "exit code $exit_code"
rm -f "$workdir/data.txt" "$workdir/asvdata.txt"

# 2. The file system fills up.
mkdir "$small"
if ! mount -t tmpfs -o size=12k tmpfs "$small" 2>/dev/null; then
  echo "PASS (the full file system was not tried: mounting a tmpfs needs root)"
  exit 0
fi
# One of the three pages taken and one for the run's record, so the journal
# fills its own page.
head -c 4096 /dev/zero >"$small/filler"
start_program headless CHROMAMATCH_JOURNAL_DIR="$small"
wait_until 20 window_shown || fail "the window was not shown"
wait_until 10 only_journal_in "$small" || fail "no journal in $small at start-up: $(ls -la "$small")"
# Each click's row is written before its pointer jump, so once the pointer
# has jumped a missing row is the one that did not fit, and its box follows.
clicks=0
while ((clicks < 40)); do
  click_sample_at $((560 + clicks % 8 * 20)) $((440 + clicks % 5 * 30))
  ((sample_taken)) || fail "click $((clicks + 1)) took no sample before the journal failed"
  clicks=$((clicks + 1))
  [[ $(journal_samples "$journal") -eq $clicks ]] || break
done
wait_until 10 box_shown || fail "no error box after $clicks clicks on a full file system"
[[ $(journal_samples "$journal") -eq $((clicks - 1)) ]] ||
  fail "the journal holds $(journal_samples "$journal") whole samples after the failure at click $clicks"
[[ $(told written) -eq 1 ]] || fail "not told once that the journal cannot be written"
grep -q "$small/.*\.csv cannot be written: No space left on device" "$workdir/stderr.txt" ||
  fail "the message lacks the path or the cause: $(cat "$workdir/stderr.txt")"
press_ok_on_box
for at in "600 500" "650 420"; do
  click_sample_at $at
  ((sample_taken)) || fail "the click at $at took no sample"
  no_box || fail "a second error box at a click"
  clicks=$((clicks + 1))
done
xdotool key F4
wait_until 10 report_complete data.txt $((clicks + 36)) || fail "F4 did not write all $clicks samples"
[[ $(told written) -eq 1 ]] || fail "told more than once"
[[ $(tail -c 2 "$journal" | od -An -c | tr -d ' ') == '\r\n' ]] || fail "the journal ends inside a row"
xdotool key alt+F4
wait_for_exit 10
[[ $exit_code -eq 0 ]] || fail "exit code $exit_code"
echo "PASS"
