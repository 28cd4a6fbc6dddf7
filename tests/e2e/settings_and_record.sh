#!/usr/bin/env bash
# The settings files and the run's record with the real program on a
# 1920x1080 screen: --settings names each value's source; a bad line of the
# lab's file is refused with its file and line before any window or file; a
# run started with the lab's file uses the lab's profile, says on standard
# error that the stimulus falls back to the preview, and writes its record
# (with the profile's SHA-256, the observer and the video card's table) beside the journal before the
# first sample; a click below the plane's last row records a point of the
# plane.
source "$(dirname "$0")/lib.sh"

profile=/usr/share/color/icc/ghostscript/default_rgb.icc
[[ -r $profile ]] || { echo "SKIP: $profile is missing (libgs-common)"; exit 77; }

mkdir -p "$workdir/lab/chromamatch" "$workdir/account/chromamatch"
lab_file=$workdir/lab/chromamatch/chromamatch.conf
account_file=$workdir/account/chromamatch/chromamatch.conf
printf '; the lab display\nstimulus_profile = %s\nstimulus_white = 120\n' "$profile" >"$lab_file"
printf '[General]\nstimulus_white = 95\nobserver = ACC\n' >"$account_file"
places=(XDG_CONFIG_DIRS="$workdir/lab" XDG_CONFIG_HOME="$workdir/account")

# --settings: each value with its source, before any display is needed.
listing=$(cd "$workdir" && env -u DISPLAY "${places[@]}" CHROMAMATCH_OBSERVER=ENV \
  "$program" --settings --session S1) || fail "--settings ended with $?"
for line in "stimulus_profile    = $profile  ($lab_file, line 2)" \
  "stimulus_white      = 95  ($account_file, line 2)" \
  "observer            = ENV  (CHROMAMATCH_OBSERVER)" \
  "session             = S1  (--session)" \
  "stimulus_dither     = spatial  (built-in)"; do
  grep -qxF "$line" <<<"$listing" || fail "--settings lacks \"$line\": $listing"
done
# --settings checks the profile as start-up does, and its refusal names
# where the setting came from.
if refusal=$(cd "$workdir" && env -u DISPLAY "${places[@]}" CHROMAMATCH_STIMULUS_PROFILE="$lab_file" \
  "$program" --settings 2>&1 >/dev/null); then
  fail "--settings accepted a text file for the profile"
fi
grep -qF "stimulus_profile (CHROMAMATCH_STIMULUS_PROFILE): cannot read the ICC profile \"$lab_file\"" \
  <<<"$refusal" || fail "the profile's refusal does not name its origin: $refusal"

XVFB_SIZE=1920x1080 start_xvfb

# A bad line: refused with status 1, naming the file and the line, and
# nothing shown or written.
printf 'stimulus_dither = ordered\n' >>"$account_file"
start_program window "${places[@]}"
wait_for_exit 20
[[ $exit_code -eq 1 ]] || fail "a bad setting ended with $exit_code, not 1"
grep -qF "$account_file, line 4: stimulus_dither is \"ordered\"; it must be spatial or off" "$workdir/stderr.txt" ||
  fail "the refusal does not name the file and line"
[[ ! -e "$workdir/journal" ]] || fail "a refused start wrote $(ls -R "$workdir/journal")"
sed -i '$d' "$account_file"

# A run with the lab's profile and an observer of the command line.
program_args=(--observer AB12)
start_program window "${places[@]}"
journal_written() { compgen -G "$workdir/journal/*-observer-AB12.csv" >/dev/null; }
wait_until 20 journal_written || fail "no journal named with the observer: $(ls "$workdir/journal" 2>&1)"
journal=$(compgen -G "$workdir/journal/*-observer-AB12.csv")
record=${journal%.csv}.json
wait_until 20 window_shown || fail "the window was not shown"
# The journal and the record are made while the window is being shown, before
# the first input is handled: waited for, not assumed.
header_written() { [[ $(crlf_lines "${journal#"$workdir"/}") -ge 1 ]]; }
wait_until 20 header_written || fail "the journal's header was not written"
wait_until 20 test -f "$record" || fail "no record beside the journal"
[[ $(wc -l <"$journal") -eq 1 ]] || fail "the journal holds samples before the first click"
[[ $(stat -c %a "$record") == 600 ]] || fail "the record's mode is $(stat -c %a "$record"), not 600"
python3 - "$record" "$profile" "$(sha256sum "$profile" | cut -d' ' -f1)" "$lab_file" <<'PY' || fail "the record: $(cat "$record")"
import json, sys
record = json.load(open(sys.argv[1]))
assert record["profile"]["path"] == sys.argv[2], record["profile"]
assert record["profile"]["sha256"] == sys.argv[3], record["profile"]
assert record["profile"]["changed_during_start_up"] is False, record["profile"]
assert record["observer"] == "AB12" and record["session"] is None
assert record["settings"]["stimulus_profile"]["source"] == sys.argv[4] + ", line 2"
assert record["settings"]["observer"]["source"] == "--observer"
assert record["white_luminance"] == 95 and record["stimulus_luminance"] == 13
assert record["stimulus_output"]["kind"] == "preview", record["stimulus_output"]
assert record["stimulus_output"]["geometry"]["width"] == 1920
# Xvfb answers the CRTC's gamma with a ramp of zeros: no table to be read.
table = record["video_lookup_table"]
assert table["state"] == "unavailable" and table["note"], table
assert table["calibration_curves_in_software"] is False, table
PY
[[ $(grep -c 'stimulus is shown in the small preview' "$workdir/stderr.txt") -eq 1 ]] ||
  fail "standard error does not say once that the stimulus falls back to the preview"

# A click far below the plane's last row (767) and right of its last column.
xdotool mousemove 1500 1000
sleep 0.2
xdotool click 1
sample_written() { [[ $(wc -l <"$journal") -ge 2 ]]; }
wait_until 20 sample_written || fail "the click recorded no sample"
python3 - "$journal" <<'PY' || fail "the sample lies outside the plane: $(cat "$journal")"
import csv, sys
row = list(csv.DictReader(open(sys.argv[1], newline="")))[0]
u, v = float(row["chosen_u"]), float(row["chosen_v"])
assert 0 <= u <= 767 / 1180 and 0 <= v <= 767 / 1180, (u, v)
PY
