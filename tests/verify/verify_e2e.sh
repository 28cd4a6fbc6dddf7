#!/usr/bin/env bash
# chromamatch-verify end to end under Xvfb against the stand-in spotread,
# which reads the stimulus window's pixels through its true monitor model:
# the true model is verified; each injected fault is caught by the check
# that should catch it; a missing instrument and a spotread that hangs end
# with a clear error within their timeout and leave no process behind.
# Usage: verify_e2e.sh CHROMAMATCH_VERIFY STANDIN_SPOTREAD
standin=$(realpath "${2:?stand-in spotread}")
# lib.sh seals the run from the machine's settings: its own empty settings
# folders and none of the program's variables.
source "$(dirname "${BASH_SOURCE[0]}")/../e2e/lib.sh"
start_xvfb

# Short settle times and few repeats: the stand-in shows a frame's pixels
# as soon as they are on the server.
patience=${CHROMAMATCH_E2E_PATIENCE:-3}
quick=(--settle 0.05 --repeats 5 --blocks 2 --white-every 5 --warm-up-limit 2
  --start-timeout $((5 * patience)) --reading-timeout $((5 * patience)))

# run NAME [VAR=value...]: runs the program with the stand-in and the
# stand-in's settings, its outputs in $workdir/NAME; sets status.
run() {
  local name=$1
  shift
  status=0
  env "$@" STANDIN_SPOTREAD_PIDFILE="$workdir/$name.pid" STANDIN_SPOTREAD_NOISE="${noise:-0.0002}" \
    "$program" --spotread "$standin" "${quick[@]}" --output "$workdir/$name" \
    >"$workdir/$name.out.txt" 2>"$workdir/$name.err.txt" </dev/null || status=$?
}

verdict_of() { # colour in summary.csv of a run
  awk -F, -v colour="$2" '$1 == colour { print $NF }' "$workdir/$1/summary.csv"
}

left_behind() { # the stand-in of a run still runs
  local pid
  pid=$(cat "$workdir/$1.pid" 2>/dev/null) || return 1
  kill -0 "$pid" 2>/dev/null
}

# The true model: verified, every colour within the model's own error.
run true
[[ $status -eq 0 ]] || fail "the true model gave exit status $status: $(cat "$workdir/true.out.txt" "$workdir/true.err.txt")"
for file in readings.csv summary.csv verification.json verification.png spotread-transcript.txt; do
  [[ -s "$workdir/true/$file" ]] || fail "the run wrote no $file"
done
head -n 1 "$workdir/true/readings.csv" | grep -q '^time_utc,elapsed_s,phase,' || fail "readings.csv has no header"
grep -q '"Serial Number": "SI-0042"' "$workdir/true/verification.json" || fail "the record names no serial number"
grep -q '"spotread_version": "2.3.1 (stand-in)"' "$workdir/true/verification.json" || fail "the record names no spotread version"
grep -q 'Result is XYZ:' "$workdir/true/spotread-transcript.txt" || fail "the transcript holds no result"
# The display set-up said as chromamatch says it, and the library's version
# as it reports it.
grep -q '^chromamatch-verify: Stimulus: ' "$workdir/true.err.txt" || fail "the set-up line was not said"
grep -q '"stimulus_library_version": "[0-9]' "$workdir/true/verification.json" ||
  fail "the record names no stimulus library version"
# The stand-in's true primaries lie within 1e-3 of sRGB's in x, y: no colour
# may be off by more than the tolerance's half.
awk -F, 'NR > 1 && $13 > 0.001 { bad = bad " " $1 "=" $13 } END { if (bad) { print bad; exit 1 } }' \
  "$workdir/true/summary.csv" || fail "colours off by more than the model's error"

# Faults, each with the outcome and the colours it must show in.
run white-low STANDIN_SPOTREAD_GAIN=0.9,0.9,0.9
[[ $status -eq 3 ]] || fail "a white 10 % low gave exit status $status, not failed"
[[ $(verdict_of white-low full-white) == fail && $(verdict_of white-low white) == fail ]] ||
  fail "a white 10 % low did not fail the whites"

run green-gain STANDIN_SPOTREAD_GAIN=1,0.9,1
[[ $status -eq 3 ]] || fail "a green channel at 90 % gave exit status $status, not failed"
[[ $(verdict_of green-gain dir120-0.95) == fail ]] || fail "a green channel at 90 % did not fail the green near the edge"

noise=0.01 run noisy
[[ $status -eq 4 ]] || fail "noise above the tolerance gave exit status $status, not inconclusive"
grep -q 'exceeds half the tolerance' "$workdir/noisy.out.txt" || fail "noise was not named as the reason"

run drifting STANDIN_SPOTREAD_DRIFT=-0.003
[[ $status -eq 3 || $status -eq 4 ]] || fail "a drifting display gave exit status $status"
grep -q 'drifted' "$workdir/drifting.out.txt" || fail "the drift was not named"

# A profile the stimulus library refuses: its own cause is said, and
# nothing is measured.
run refused CHROMAMATCH_STIMULUS_PROFILE="$standin"
[[ $status -eq 5 ]] || fail "a refused profile gave exit status $status"
grep -q "the stimulus display cannot be opened: .*\"$standin\" (not an ICC profile" "$workdir/refused.err.txt" ||
  fail "the library's cause was not said: $(cat "$workdir/refused.err.txt")"
[[ -e "$workdir/refused.pid" ]] && fail "spotread was started for a display that cannot be opened"

# The instrument asks for a calibration at the start: the instructions are
# shown in a box on the operator's screen; OK goes on to a verdict, Cancel
# ends the run with no reading.
calibration_box() { xdotool search --onlyvisible --name '^chromamatch-verify$' 2>/dev/null | head -n 1; }
box_up() { [[ -n $(calibration_box) ]]; }
for answer in Return Escape; do
  run "calibrated-$answer" STANDIN_SPOTREAD_FAULTS=calibrate &
  runner=$!
  wait_until 30 box_up || fail "no calibration box on the screen"
  xdotool windowfocus "$(calibration_box)" 2>/dev/null || true
  xdotool key "$answer"
  wait "$runner" || true
  status=$(grep -c 'calibrated, the operator says' "$workdir/calibrated-$answer.err.txt" || true)
  if [[ $answer == Return ]]; then
    [[ $status -eq 1 && -s "$workdir/calibrated-$answer/summary.csv" ]] ||
      fail "OK in the calibration box did not go on to a verdict: $(cat "$workdir/calibrated-$answer.err.txt")"
  else
    grep -q 'the operator gave up' "$workdir/calibrated-$answer.err.txt" ||
      fail "Escape in the calibration box did not give up: $(cat "$workdir/calibrated-$answer.err.txt")"
    [[ ! -e "$workdir/calibrated-$answer/summary.csv" ]] || fail "a run given up at its calibration has a verdict"
  fi
done

# No instrument; a spotread silent from its start; one that hangs mid-run.
run absent STANDIN_SPOTREAD_FAULTS=no-instrument
[[ $status -eq 5 ]] || fail "no instrument gave exit status $status"
grep -q 'No instrument at port 1' "$workdir/absent.err.txt" || fail "no instrument was not said"

quick+=(--start-timeout 1 --reading-timeout 1)
run silent STANDIN_SPOTREAD_FAULTS=hang-start
[[ $status -eq 5 ]] || fail "a silent spotread gave exit status $status"
grep -q 'serial port' "$workdir/silent.err.txt" || fail "the timeout did not name the serial-port case"
left_behind silent && fail "a silent spotread was left running"

run hung STANDIN_SPOTREAD_FAULTS=deaf-hang:4
[[ $status -eq 5 ]] || fail "a hung spotread gave exit status $status"
grep -q 'gave no reading within' "$workdir/hung.err.txt" || fail "the hang was not said"
left_behind hung && fail "a hung spotread was left running"
[[ $(wc -l <"$workdir/hung/readings.csv") -eq 4 ]] || fail "the readings before the hang were not kept"
echo "PASS"
