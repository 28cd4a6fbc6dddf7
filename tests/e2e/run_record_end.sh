#!/usr/bin/env bash
# The run's record as a methods section, with the real program: at start-up
# it names the build's source commit, the screen's size with its source, the
# disc's diameter and the profile's white point and date, its end items
# null; after F4 and Alt+F4, and after SIGTERM, the whole record is written
# again with the end time, the sample count and how the run ended, every
# start item kept. Where the journal's folder cannot be made, the record goes
# to the report folder under a name of its own.
source "$(dirname "$0")/lib.sh"

# The record's end items against what the run did, and its start items
# against the start's copy: run_record_end RECORD START_COPY SAMPLES ENDING.
check_end() {
  python3 - "$@" <<'PY'
import json, sys
end, start = json.load(open(sys.argv[1])), json.load(open(sys.argv[2]))
assert end["samples"] == int(sys.argv[3]), end["samples"]
assert end["ending"] == sys.argv[4], end["ending"]
assert end["end_utc"] >= end["start_utc"], (end["start_utc"], end["end_utc"])
for item in ("end_utc", "samples", "ending"):
    assert start[item] is None, (item, start[item])
    del start[item], end[item]
# Where the windows are is added once both are mapped, which may be after
# the start's copy was taken.
for record in (start, end):
    record.pop("window_placement")
assert start == end, "a start item changed at the end"
PY
}

record_written() { compgen -G "${journal%.csv}.json" >/dev/null; }

start_xvfb

# F4, then Alt+F4, in the preview on a 1920-pixel screen of a given size.
start_program window CHROMAMATCH_STIMULUS_SCREEN_MM=531x299 CHROMAMATCH_VIEWING_DISTANCE_MM=570
wait_until 20 window_shown || fail "F4 + Alt+F4: the window was not shown"
wait_until 20 only_journal_in "$workdir/journal" || fail "F4 + Alt+F4: no journal"
record=${journal%.csv}.json
wait_until 20 record_written || fail "F4 + Alt+F4: no record beside $journal"
cp "$record" "$workdir/start.json"
python3 - "$workdir/start.json" <<'PY' || fail "the start's record: $(cat "$workdir/start.json")"
import json, re, sys
record = json.load(open(sys.argv[1]))
assert record["source_commit"], record["source_commit"]
size = record["stimulus_output"]["size_mm"]
assert size == {"width": 531, "height": 299, "source": "stimulus_screen_mm (CHROMAMATCH_STIMULUS_SCREEN_MM)"}, size
disc = record["disc"]
# The preview is scaled down: the disc's pixels are not the screen's.
assert disc["diameter_px"] == 935 and disc["diameter_mm"] is None, disc
assert disc["viewing_distance_mm"] == 570, disc
assert disc["viewing_distance_source"] == "viewing_distance_mm (CHROMAMATCH_VIEWING_DISTANCE_MM)", disc
assert disc["visual_angle_deg"] is None, disc
white = record["profile"]["white_point"]
assert 0.3 < white["x"] < 0.36 and 0.32 < white["y"] < 0.37, white
assert re.fullmatch(r"\d{4}-\d\d-\d\dT\d\d:\d\d:\d\dZ", record["profile"]["created_utc"]), record["profile"]
PY
click_sample_at 600 500
click_sample_at 650 420
xdotool key F4
wait_until 10 report_complete data.txt 38 || fail "F4 wrote no data.txt of the 2 samples"
xdotool key alt+F4
wait_for_exit 20
[[ $exit_code -eq 0 ]] || fail "F4 + Alt+F4: exit code $exit_code"
check_end "$record" "$workdir/start.json" 2 close || fail "F4 + Alt+F4: the record: $(cat "$record")"
[[ $(stat -c %a "$record") == 600 ]] || fail "the record's mode is $(stat -c %a "$record") after the end"

# SIGTERM, with one sample.
rm -rf "$workdir/journal" "$workdir/data.txt"
start_program headless
wait_until 20 window_shown || fail "SIGTERM: the window was not shown"
wait_until 20 only_journal_in "$workdir/journal" || fail "SIGTERM: no journal"
record=${journal%.csv}.json
wait_until 20 record_written || fail "SIGTERM: no record beside $journal"
cp "$record" "$workdir/start.json"
click_sample_at 700 600
kill -TERM "$program_pid"
wait_for_exit 20
[[ $exit_code -eq 0 ]] || fail "SIGTERM: exit code $exit_code"
check_end "$record" "$workdir/start.json" 1 signal || fail "SIGTERM: the record: $(cat "$record")"

# A journal folder that cannot be made (its parent is a file): the record in
# the working folder, named for the run's start and process id.
rm -rf "$workdir/journal" "$workdir/data.txt"
touch "$workdir/not-a-folder"
start_program headless CHROMAMATCH_JOURNAL_DIR="$workdir/not-a-folder/journal"
wait_until 20 window_shown || fail "no journal: the window was not shown"
record_in_report_folder() { compgen -G "$workdir/chromamatch-run-*-$program_pid.json" >/dev/null; }
wait_until 20 record_in_report_folder || fail "no record in the report folder: $(ls "$workdir")"
record=$(compgen -G "$workdir/chromamatch-run-*-$program_pid.json")
[[ $(basename "$record") =~ ^chromamatch-run-[0-9]{4}-[0-9]{2}-[0-9]{2}T[0-9]{6}Z-[0-9]+\.json$ ]] ||
  fail "the record's name $(basename "$record")"
cp "$record" "$workdir/start.json"
python3 -c 'import json, sys; r = json.load(open(sys.argv[1])); assert r["journal"] is None, r["journal"]' \
  "$workdir/start.json" || fail "the record names a journal that was not made: $(cat "$record")"
wait_until 20 box_shown || fail "no error box for the journal that cannot be made"
press_ok_on_box
click_sample_at 700 600
xdotool key alt+F4
wait_for_exit 20
[[ $exit_code -eq 0 ]] || fail "no journal: exit code $exit_code"
check_end "$record" "$workdir/start.json" 1 close || fail "no journal: the record: $(cat "$record")"
echo "PASS"
