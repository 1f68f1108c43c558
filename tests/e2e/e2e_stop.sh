#!/usr/bin/env bash
# Closing the main dialog during a long run: a drawing of a grid of 100 450 lines and
# splines at z = 0 and three small closed figures above it, which the engine finishes first.
# Each repetition starts a run with the Enter key on START, waits a while (it varies from
# one repetition to the next), closes the dialog (close box, the Escape key, EXIT in turn)
# and checks that
#   - the command ends soon after the stop (the time is printed; over LIMIT_MS fails),
#   - no temporary entity and no thread is left (E2ECHECK before and after),
#   - the drawing keeps the outlines of the finished plane groups, in the order the engine
#     takes them, and holds no other polyline.
#   e2e_stop.sh WINE_RUN ACAD DRIVER MODULE RELEASE [REPEAT [LIMIT_MS]]
# CTest repeats it twice with a generous limit (a stop that hangs or is ignored fails on
# the gone timeout or on the grid's outline in the drawing); as a tool (stop_repeat.sh),
# e.g. with 20 and 1000, it prints the figures of many stops.
set -u
wine_run=$1 acad=$2 driver=$3 module=$4 release=$5
repeat=${6:-2}
limit=${7:-20000}
here=$(cd "$(dirname "$0")" && pwd)
. "$here/e2e_lib.sh"
e2e_setup stop
/usr/bin/python3 "$here/make_drawings.py" --large "$work/large.dxf" || fail "cannot make the drawing"
objects=100465
# Spread over the run, which takes some 25 to 45 s as the machine is loaded: the copy,
# the plane groups, the sampling and the neighbour search of the split stage, the cutting.
delays=(150 2500 700 1200 50 4000 350 1800 900 3000
        5000 6500 8000 10000 12000 14000 16000 18000 20000 22000)
closers=(close escape "click 1005")
times=()
title='"Rimtrace (Pello)"'

for ((k = 0; k < repeat; ++k)); do
  delay=${delays[$((k % ${#delays[@]}))]}
  closer=${closers[$((k % ${#closers[@]}))]}
  rm -f "$work/out.dxf"
  host_lines "ARX Load e2e_probe.arx" "ARX Load $module" E2ECHECK RIMTRACE ALL "" E2ECHECK \
    "DXFOUT $(winpath "$work/out.dxf")" QUIT
  cat > "$work/driver.txt" <<EOF
process $(winpath "$work/pid.txt") 60000
window $title 120000
click 1000
gone
window $title 120000
text 1003 "$objects objects"
focus 1002
waitfocused 1002
key ENTER
waittext 1006 "Processing in progress..."
waitfocused 1005
sleep $delay
$closer
gone 60000
EOF
  run_session "$work/large.dxf" "$work/driver.txt" 300
  gone=$(sed -n 's/^gone after \([0-9]*\) ms$/\1/p' <<<"$drv" | tail -n 1)
  [ -n "$gone" ] || fail "no stop time"
  echo "stop $((k + 1)) of $repeat: $closer after $delay ms of processing, the command ended after $gone ms"
  times+=("$gone")
  [ "$gone" -le "$limit" ] || fail "the command ended $gone ms after the stop (limit $limit ms)"
  checks=$(sed -n 's/^e2e: temporary entities \([0-9-]*\), threads \([0-9-]*\)$/\1 \2/p' <<<"$out")
  [ "$(wc -l <<<"$checks")" -eq 2 ] || fail "E2ECHECK did not answer twice"
  [ "$(sort -u <<<"$checks" | wc -l)" -eq 1 ] || fail "the stopped run left entities or threads: $(echo $checks)"
  [ "$(head -n 1 <<<"$checks" | cut -d' ' -f1)" = 0 ] || fail "temporary entities are alive"
  /usr/bin/python3 - "$work/out.dxf" <<'PY' || fail "the outlines after the stop"
import sys
# ezdxf takes seconds over a drawing of 100 000 entities: the polylines are read from the
# group codes directly (elevation 38, flags 70, vertex count 90, extrusion 210 to 230).
plines, current, entity = [], None, None
with open(sys.argv[1], encoding="utf-8", errors="replace") as f:
    lines = [l.strip() for l in f]
for i in range(0, len(lines) - 1, 2):
    code, value = lines[i], lines[i + 1]
    if code == "0":
        entity = value
        current = None
        if value == "LWPOLYLINE":
            current = {"38": "0", "70": "0", "90": "0", "210": "0", "220": "0", "230": "1"}
            plines.append(current)
    elif current is not None and code in current:
        current[code] = value
# The figures at z = 3, 2, 1 in the order the engine takes them (the circles and arcs of
# the work list come first, the last one met first); the grid at z = 0 never finishes.
levels = [round(float(p["38"]), 9) for p in plines]
assert levels == [3.0, 2.0, 1.0][: len(levels)], levels
for p in plines:
    assert int(p["70"]) & 1 and int(p["90"]) == 5, p
    assert (float(p["210"]), float(p["220"]), float(p["230"])) == (0.0, 0.0, 1.0), p
print("outlines kept: %d" % len(plines))
PY
done
max=0
for t in "${times[@]}"; do [ "$t" -gt "$max" ] && max=$t; done
[ -n "${E2E_KEEP:-}" ] || rm -rf "$work"
echo "e2e stop ok (release $release, $module): $repeat stops, the longest took $max ms"
