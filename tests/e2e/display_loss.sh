#!/usr/bin/env bash
# Losing the display ends the program but keeps its samples: whether the X
# server dies or closes the program's connection (as xkill does), "data.txt"
# is written from the samples in memory, standard error names the outcome,
# and the exit code is 1. The report holds every sample the journal holds,
# and chromamatch-report rebuilds the same report from that journal; the
# run's record gives the end, the sample count and that the display was lost.
source "$(dirname "$0")/lib.sh"
report_tool=$(realpath "${2:?usage: $0 PATH_TO_CHROMAMATCH PATH_TO_CHROMAMATCH_REPORT}")

journal_dir="$workdir/journal"
for way in "the server dies" "the server kills the client"; do
  rm -rf "$workdir/data.txt" "$workdir/rebuilt.txt" "$journal_dir"
  start_xvfb
  start_program headless
  wait_until 20 window_shown || fail "$way: the window was not shown"
  wait_until 10 only_journal_in "$journal_dir" || fail "$way: no journal at start-up: $(ls -la "$journal_dir" 2>&1)"
  samples=0
  for at in "600 500" "650 420" "700 600"; do
    click_sample_at $at
    ((sample_taken)) || fail "$way: the click at $at took no sample"
    samples=$((samples + 1))
  done
  [[ $(journal_samples "$journal") -eq $samples ]] || fail "$way: the journal does not hold the $samples samples taken"

  if [[ $way == "the server dies" ]]; then
    xvfb_stop
  else
    xdotool windowkill "$(program_windows | sort -n | head -n 1)"
  fi
  wait_for_exit 60
  echo "$way: exit code $exit_code"
  [[ $exit_code -eq 1 ]] || fail "$way: exit code $exit_code, not 1"
  grep -q '^chromamatch: the connection to the display was lost' "$workdir/stderr.txt" ||
    fail "$way: standard error does not say the display was lost"
  grep -q '^chromamatch: the closing report "data.txt" was written' "$workdir/stderr.txt" ||
    fail "$way: standard error does not say data.txt was written"
  report_complete data.txt $((36 + samples)) || fail "$way: data.txt does not hold the $samples samples"
  # The run's record, written again with its end.
  python3 - "${journal%.csv}.json" $samples <<'PY' || fail "$way: the record's end: $(cat "${journal%.csv}.json")"
import json, sys
record = json.load(open(sys.argv[1]))
assert record["ending"] == "display_lost" and record["samples"] == int(sys.argv[2]), record
assert record["end_utc"] >= record["start_utc"], record
PY
  (cd "$workdir" && "$report_tool" "$journal" rebuilt.txt) 2>"$workdir/report-stderr.txt" ||
    fail "$way: chromamatch-report refused the journal: $(cat "$workdir/report-stderr.txt")"
  if ! cmp <(tail -n +2 "$workdir/data.txt") <(tail -n +2 "$workdir/rebuilt.txt"); then
    diff <(tail -n +2 "$workdir/data.txt") <(tail -n +2 "$workdir/rebuilt.txt") >&2 || true
    fail "$way: data.txt differs from the journal's report after the time stamp"
  fi
  xvfb_stop
done
echo "PASS"
