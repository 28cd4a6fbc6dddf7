#!/usr/bin/env bash
# The journal survives a kill -9: seven clicks (with a preset store between
# them) under Hungarian regional settings, F4, then SIGKILL. The journal
# holds the seven samples with "." decimals, reads back through a CSV reader
# with integers as integers and each trial's own start, and chromamatch-report
# rebuilds from it, byte for byte after the time stamp, the "data.txt" that
# F4 wrote.
source "$(dirname "$0")/lib.sh"
report_tool=$(realpath "${2:?usage: $0 PATH_TO_CHROMAMATCH PATH_TO_CHROMAMATCH_REPORT}")

journal_dir="$workdir/journal"
start_xvfb
start_program headless LANG=hu_HU.UTF-8 CHROMAMATCH_JOURNAL_DIR="$journal_dir"
wait_until 20 window_shown || fail "the window was not shown"

journal_files() { find "$journal_dir" -maxdepth 1 -name '*.csv' 2>/dev/null; }
one_journal() { [[ $(journal_files | wc -l) -eq 1 ]]; }
wait_until 10 one_journal || fail "no journal file in $journal_dir at start-up: $(ls -la "$journal_dir" 2>&1)"
journal=$(journal_files)
[[ $(basename "$journal") =~ ^[0-9]{4}-[0-9]{2}-[0-9]{2}T[0-9]{6}Z-${program_pid}\.csv$ ]] ||
  fail "journal not named by start time and process id: $(basename "$journal")"

for at in "600 500" "650 420" "700 600"; do
  click_sample_at $at
done
# White u' up a step, slot 2, store the white there: the next samples are
# preset 2 and the report's summary row 2 shows the stored white.
xdotool key KP_Add Right BackSpace
for at in "620 480" "560 560" "680 520" "640 450"; do
  click_sample_at $at
done
xdotool key F4
wait_until 10 report_complete data.txt 43 || fail "F4 wrote no data.txt of 7 samples"
kill -KILL "$program_pid"
wait_for_exit 5

sample_rows=$(journal_samples "$journal")
[[ $sample_rows -eq 7 ]] || fail "the journal holds $sample_rows samples, not 7: $(cat "$journal")"
store_rows=$(awk -F, '
  NR == 1 { sub(/\r$/, ""); for (i = 1; i <= NF; i++) column[$i] = i; next }
  /\r$/ { sub(/\r$/, ""); if ($column["preset"] == "2" && $column["kind"] == "store") n++ }
  END { print n + 0 }' "$journal")
[[ $store_rows -eq 1 ]] || fail "the journal lacks the store into slot 2: $(cat "$journal")"
# A decimal comma would split a number into two fields.
awk -F, 'NF != 20 { exit 1 }' "$journal" || fail "the journal's rows are not 20 fields: $(cat "$journal")"
# A CSV reader types the whole-number columns as integers, the store's row
# among them, and finds each trial's start where the previous row's next
# trial began (pandas where installed, else Python's csv module).
python3 - "$journal" <<'PY' || fail "the journal's columns as a CSV reader sees them: $(cat "$journal")"
import csv, sys
path = sys.argv[1]
integers = ["sample", "preset", "in_gamut", "in_circle", "in_monitor"]
rows = list(csv.DictReader(open(path, newline="")))
for row in rows:
    for name in integers:
        assert row[name].lstrip("-").isdigit(), (name, row)
samples = [row for row in rows if row["kind"] == "sample"]
stores = [row for row in rows if row["kind"] == "store"]
assert len(samples) == 7 and len(stores) == 1, rows
assert int(stores[0]["sample"]) == 3, stores
for before, after in zip(samples, samples[1:]):
    assert (after["trial_start_u"], after["trial_start_v"]) == (before["start_u"], before["start_v"]), (before, after)
try:
    import pandas
except ImportError:
    sys.exit(0)
frame = pandas.read_csv(path)
for name in integers:
    assert frame[name].dtype.kind == "i", (name, frame[name].dtype)
PY

(cd "$workdir" && env -u LC_ALL -u LC_NUMERIC -u LC_TIME LANG=hu_HU.UTF-8 \
  "$report_tool" "$journal" rebuilt.txt) 2>"$workdir/report-stderr.txt" ||
  fail "chromamatch-report refused the journal: $(cat "$workdir/report-stderr.txt")"
[[ ! -s "$workdir/report-stderr.txt" ]] || fail "chromamatch-report warned: $(cat "$workdir/report-stderr.txt")"
report_complete rebuilt.txt 43 || fail "the rebuilt report is not 43 CR LF lines"
grep -aq $'^2 0,25 0,46 ' "$workdir/rebuilt.txt" ||
  fail "summary row 2 lacks the stored white: $(grep -a '^2 ' "$workdir/rebuilt.txt")"
if ! cmp <(tail -n +2 "$workdir/data.txt") <(tail -n +2 "$workdir/rebuilt.txt"); then
  diff <(tail -n +2 "$workdir/data.txt") <(tail -n +2 "$workdir/rebuilt.txt") >&2 || true
  fail "the rebuilt report differs from data.txt after the time stamp"
fi

# Without OUTPUT it will not write over the data.txt that is there.
status=0
(cd "$workdir" && "$report_tool" "$journal") 2>"$workdir/report-stderr.txt" || status=$?
[[ $status -eq 2 ]] || fail "chromamatch-report without OUTPUT gave status $status over an existing data.txt"
echo "PASS"
