#!/usr/bin/env bash
# The host run by a script, as a user runs it: a drawing opened from DXF, the probe
# module loaded with ARX, its PROBESEL command answered with selections from the script
# (it appends a line under the document lock from a thread of its own), DXFOUT and PNGOUT
# of the result, the module unloaded, modules that do not load, and a damaged drawing.
# PROBEWIN, before and after the append, counts the red pixels of the main window.
set -u
wine_run=$1 acad=$2 release=$3 fixtures=$4
work=host_session_tmp
rm -rf "$work"
mkdir -p "$work"
cp "$fixtures/lines.dxf" "$work/lines.dxf"
# A drawing cut off in the middle of its only entity.
head -n 60 "$fixtures/circles_arcs.dxf" > "$work/broken.dxf"
broken_line=$(( $(wc -l < "$work/broken.dxf") + 1 ))
printf '%s\r\n' ARX Load arx_probe.arx PROBEWIN \
  PROBESEL 'W -1,-1 11,11' '' PROBEWIN \
  PROBESEL 'H 2B' L '' \
  PROBESEL '*CANCEL*' \
  PROBESEL '' \
  "DXFOUT $work/session.dxf" "PNGOUT $work/session.png 320x240" \
  ARX Unload arx_probe.arx PROBESEL \
  ARX Load no_such_module.arx \
  ARX Load "AcGe$release.dll" \
  "OPEN $work/broken.dxf" "DXFOUT $work/empty.dxf" \
  QUIT > "$work/session.scr"
out=$("$wine_run" "$acad" "$work/lines.dxf" /b "$work/session.scr")
status=$?
out=$(tr -d '\r' <<<"$out")
fail() { echo "FAIL: $*"; echo "--- host output ---"; echo "$out"; exit 1; }
[ $status -eq 0 ] || fail "host exited with $status"
grep -q '^Select objects: W -1,-1 11,11$' <<<"$out" || fail "the selection prompt and its answer are not on the command line"
grep -q '^2 found$' <<<"$out" || fail "the window did not report what it found"
grep -q '^probesel: rc 5100, 2 selected: 2A 2B$' <<<"$out" || fail "window selection"
appended=$(sed -n 's/^probesel: appended LINE \([0-9A-F]*\)$/\1/p' <<<"$out" | head -n 1)
[ -n "$appended" ] || fail "no line appended under the document lock"
grep -q "^probesel: rc 5100, 2 selected: 2B $appended\$" <<<"$out" || fail "handle and last selection"
grep -q '^probesel: rc -5002, 0 selected:$' <<<"$out" || fail "a cancel is not RTCAN"
grep -q '^probesel: rc -5001, 0 selected:$' <<<"$out" || fail "an empty selection is not RTERROR"
grep -q 'Unknown command "PROBESEL"' <<<"$out" || fail "PROBESEL still known after unload"
grep -q 'Unable to load no_such_module.arx' <<<"$out" || fail "a module that does not load is not reported"
grep -q "AcGe$release.dll is not an ObjectARX module" <<<"$out" || fail "a DLL without acrxEntryPoint is not reported"
grep -q "^Invalid or incomplete DXF input on line $broken_line: unexpected end of file -- drawing discarded.\$" <<<"$out" \
  || fail "the damaged drawing is not reported with its line"
# The window shows the drawing, and the appended red line once it is there.
red=($(sed -n 's/^probewin: [0-9]*x[0-9]*, \([0-9]*\) red, [0-9]* lit$/\1/p' <<<"$out"))
[ ${#red[@]} -eq 2 ] || fail "PROBEWIN did not report the window twice"
[ "${red[0]}" -gt 0 ] || fail "the window does not show the red line of the drawing"
[ "${red[1]}" -gt "${red[0]}" ] || fail "the window does not show the appended line"
[ -s "$work/session.png" ] || fail "no picture"
[ "$(head -c 4 "$work/session.png" | tail -c 3)" = "PNG" ] || fail "the picture is no PNG"
/usr/bin/python3 - "$work/session.dxf" "$appended" "$work/empty.dxf" <<'PY' || fail "the written drawings"
import sys, ezdxf
doc = ezdxf.readfile(sys.argv[1])
auditor = doc.audit()
assert not auditor.has_errors, [str(e) for e in auditor.errors]
msp = {e.dxf.handle: e for e in doc.modelspace()}
assert set(msp) >= {"2A", "2B", sys.argv[2]}, sorted(msp)
line = msp[sys.argv[2]]
assert line.dxftype() == "LINE" and line.dxf.color == 1, line
assert tuple(line.dxf.end) == (2.0, -1.0, 0.0), line.dxf.end
assert msp["2A"].dxf.layer == "Walls"
empty = ezdxf.readfile(sys.argv[3])
assert len(empty.modelspace()) == 0
PY
rm -rf "$work"
echo "host session ok (release $release)"
