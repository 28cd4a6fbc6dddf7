#!/usr/bin/env bash
# Where the windows went, with the real program on a virtual server of two X
# screens and no window manager: the run's record says, once both windows
# are mapped, which screen holds each, its geometry and that it is full
# screen, and the stimulus output's bits per channel with their source; each
# is compared with what the X server itself says of the window (xwininfo)
# and of its visual (xdpyinfo).
source "$(dirname "$0")/lib.sh"

for tool in xwininfo xdpyinfo; do
  command -v "$tool" >/dev/null 2>&1 || { echo "SKIP: $tool is not installed (scripts/install-deps installs it)"; exit 77; }
done

export XVFB_SECOND_SIZE=1280x1024
start_xvfb
start_program window
wait_until 20 window_shown || fail "the control window was not shown"
wait_until 20 only_journal_in "$workdir/journal" || fail "no journal"
record=${journal%.csv}.json
wait_until 20 placement_recorded "$record" || fail "the record never says where the windows are: $(cat "$record" 2>/dev/null)"

# What the server says: each window's absolute geometry, and of the stimulus
# window's visual its masks and significant bits. The stimulus window is on
# the second X screen (.1), the control window on the first.
display=${DISPLAY%.*}
control_id=$(xdotool search --onlyvisible --name '^chromamatch$' | head -n 1)
xwininfo -display "$display.0" -id "$control_id" >"$workdir/control.txt" || fail "xwininfo finds no control window"
xwininfo -display "$display.1" -name Stimulus >"$workdir/stimulus.txt" ||
  fail "xwininfo finds no stimulus window on the second screen"
xdpyinfo -display "$display" >"$workdir/xdpyinfo.txt" || fail "xdpyinfo does not answer"

python3 - "$record" "$workdir/control.txt" "$workdir/stimulus.txt" "$workdir/xdpyinfo.txt" <<'PY' ||
import json, re, sys

record = json.load(open(sys.argv[1]))

def window(path):
    text = open(path).read()
    number = lambda label: int(re.search(r"^\s*" + label + r":\s*(-?\d+)", text, re.M).group(1))
    return {"x": number("Absolute upper-left X"), "y": number("Absolute upper-left Y"),
            "width": number("Width"), "height": number("Height"),
            "visual": re.search(r"^\s*Visual:\s*(0x[0-9a-f]+)", text, re.M).group(1)}

control, stimulus = window(sys.argv[2]), window(sys.argv[3])

# The visual's masks and bits, from xdpyinfo's list of every screen's visuals.
visuals = {}
for block in re.split(r"\n\s*visual:\n", open(sys.argv[4]).read())[1:]:
    ident = re.search(r"visual id:\s*(0x[0-9a-f]+)", block).group(1)
    masks = re.search(r"red, green, blue masks:\s*(0x[0-9a-f]+), (0x[0-9a-f]+), (0x[0-9a-f]+)", block)
    # xdpyinfo's line of the visual's significant bits (bits_per_rgb_value).
    bits = int(re.search(r"significant bits in color [a-z]+:\s*(\d+) bits", block).group(1))
    visuals[ident] = min([bin(int(m, 16)).count("1") for m in masks.groups()] + [bits])

placement = record["window_placement"]
output = record["stimulus_output"]
for name, seen, recorded, screen in (("control", control, placement["control_window"], "screen 0"),
                                     ("stimulus", stimulus, placement["stimulus_window"], "screen 1")):
    geometry = {k: seen[k] for k in ("x", "y", "width", "height")}
    assert recorded["geometry"] == geometry, (name, recorded["geometry"], geometry)
    assert recorded["full_screen"] is True and recorded["as_meant"] is True, (name, recorded)
    assert recorded["screen"] == recorded["intended_screen"], (name, recorded)

# Xvfb names each X screen's output "screen"; the stimulus screen's size is
# the second screen's.
assert placement["stimulus_window"]["geometry"] == {"x": 0, "y": 0, "width": 1280, "height": 1024}
assert placement["stimulus_window_moves"] == 0, placement
assert output["kind"] == "screen", output
assert output["bits_source"] == "x_visual", output
assert output["bits_per_channel"] == visuals[stimulus["visual"]] == 8, (output, visuals, stimulus)
PY
  fail "the record's placement and bits differ from the server's: $(cat "$record")"

! grep -q 'window is' "$workdir/stderr.txt" || fail "a placement warning where both windows are as meant"
echo "PASS"
