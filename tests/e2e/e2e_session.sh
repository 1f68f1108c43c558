#!/usr/bin/env bash
# The plug-in as a user runs it, in one host session played by the UI driver:
#   closed.dxf    the dialog before and after a pick of ALL, SETTINGS and ABOUT opened and
#                 closed, a run started with Enter to "Success!", closed with Escape, the
#                 closed outline in the written drawing; the command entered again starts
#                 anew and Enter closes it; after unloading, the command is gone
#   two_figures   a pick with a line on a locked layer (the warning box), a second pick
#                 that replaces the first, a run on the second pick only
#   bridge.dxf    two squares joined by a bridge: "Success!" and one closed outline that
#                 runs over the bridge and back
#   no_area.dxf   "Closed area was not found!", the result text left as it was
# Every command leaves no temporary entity and no thread behind (E2ECHECK of e2e_probe).
# Keys are real key presses to the foreground dialog, so they go wherever its focus is.
#   e2e_session.sh WINE_RUN ACAD DRIVER MODULE RELEASE
set -u
wine_run=$1 acad=$2 driver=$3 module=$4 release=$5
here=$(cd "$(dirname "$0")" && pwd)
. "$here/e2e_lib.sh"
e2e_setup session
for f in closed bridge no_area two_figures; do cp "$here/$f.dxf" "$work/"; done

host_lines "ARX Load e2e_probe.arx" "ARX Load $module" E2ECHECK \
  RIMTRACE ALL "" E2ECHECK "DXFOUT $(winpath "$work/closed_out.dxf")" \
  RIMTRACE E2ECHECK \
  "OPEN $(winpath "$work/two_figures.dxf")" \
  RIMTRACE "W -1,-1 5,4" "" "W 19,-1 27,7" "" E2ECHECK "DXFOUT $(winpath "$work/two_out.dxf")" \
  "OPEN $(winpath "$work/bridge.dxf")" \
  _RIMTRACE ALL "" E2ECHECK "DXFOUT $(winpath "$work/bridge_out.dxf")" \
  "OPEN $(winpath "$work/no_area.dxf")" \
  RIMTRACE ALL "" E2ECHECK "DXFOUT $(winpath "$work/no_area_out.dxf")" \
  "ARX Unload $module" RIMTRACE QUIT

title='"Rimtrace (Pello)"'
# Only when pictures are asked for: the pointer over the link area brightens the emblem.
# Under CTest the sessions leave the pointer alone, as other tests share the display.
hover_shot=
if [ -n "${SHOTS:-}" ]; then
  hover_shot=$(printf '%s\n' "cursor 1018" "sleep 400" "screenshot $(winpath "$shots/7_hover.png")")
fi
cat > "$work/driver.txt" <<EOF
process $(winpath "$work/pid.txt") 60000
# --- closed.dxf: the first showing
window $title 60000
title $title
text 1007 "Status:"
text 1006 "Please select objects..."
text 1003 "No selection"
text 1002 "START!"
text 1000 "SELECT"
text 1008 "SETTINGS"
text 1004 "ABOUT"
text 1005 "EXIT"
enabled 1002 0
enabled 1000 1
enabled 1008 1
enabled 1004 1
enabled 1005 1
sleep 600
screenshot $(winpath "$shots/1_no_selection.png")
# SETTINGS and ABOUT, each opened once and closed again: Escape and the close button
click 1008
window "Program Settings"
text 1011 "CLOSE"
key ESCAPE
gone
window $title
click 1004
window "About Program"
click 1009
gone
window $title
waitfocused 1005
click 1000
gone
# after the pick of ALL
window $title
text 1006 "Ready to process..."
text 1003 "6 objects"
enabled 1002 1
sleep 600
screenshot $(winpath "$shots/2_ready.png")
# START from the keyboard: it has the focus when pressed, and EXIT takes it over before
# START is disabled, so that Escape and Enter still reach the dialog
focus 1002
waitfocused 1002
key ENTER
waittext 1006 "Processing in progress..."
waitfocused 1005
waitenabled 1002 0
waitenabled 1000 0
waitenabled 1008 0
waitenabled 1004 0
enabled 1005 1
screenshot $(winpath "$shots/3_processing.png")
waittext 1006 "Processing completed..."
text 1003 "Success!"
enabled 1002 0
waitenabled 1000 1
enabled 1008 1
enabled 1004 1
sleep 600
screenshot $(winpath "$shots/4_success.png")
noboxes
focused 1005
escape
gone
# the command again: a new run, nothing picked; Enter presses EXIT, the first tab stop
window $title
text 1003 "No selection"
text 1006 "Please select objects..."
enabled 1002 0
focused 1005
key ENTER
gone
# --- two_figures.dxf: the first pick meets the locked layer
window $title
click 1000
gone
box "Attention! A part of the selected objects\nplaced on the following locked layers:\n\nlayer name: \" Locked walls \"\n\nAll these objects will not be processed."
window $title
text 1003 "3 objects"
click 1000
gone
window $title
text 1003 "4 objects"
click 1002
waittext 1006 "Processing completed..."
text 1003 "Success!"
# Escape after a run closes the dialog
escape
gone
# --- bridge.dxf
window $title
click 1000
gone
window $title
text 1003 "11 objects"
click 1002
waittext 1006 "Processing completed..."
text 1003 "Success!"
sleep 300
screenshot $(winpath "$shots/5_bridge.png")
click 1005
gone
# --- no_area.dxf
window $title
click 1000
gone
window $title
text 1003 "4 objects"
click 1002
box "Closed area was not found!"
waittext 1006 "Processing completed..."
text 1003 "4 objects"
enabled 1002 0
front
sleep 300
screenshot $(winpath "$shots/6_no_area.png")
$hover_shot
click 1005
gone
EOF

run_session "$work/closed.dxf" "$work/driver.txt"

n=$(grep -c '^Rimtrace (Pello) v\. 1\.0\.0\.10 started\.\.\.' <<<"$out")
[ "$n" -eq 5 ] || fail "the start-up line was printed $n times, expected 5 (one per command)"
grep -q "^$module loaded\.$" <<<"$out" || fail "the module did not load"
checks=$(sed -n 's/^e2e: temporary entities \([0-9-]*\), threads \([0-9-]*\)$/\1 \2/p' <<<"$out")
[ "$(wc -l <<<"$checks")" -eq 6 ] || fail "E2ECHECK did not answer six times"
[ "$(sort -u <<<"$checks" | wc -l)" -eq 1 ] || fail "a command left entities or threads behind: $(echo $checks)"
[ "$(head -n 1 <<<"$checks" | cut -d' ' -f1)" = 0 ] || fail "temporary entities are alive"
grep -q 'Unknown command "RIMTRACE"' <<<"$out" || fail "RIMTRACE still known after unloading"
grep -q "^$module unloaded\.$" <<<"$out" || fail "the module did not unload"

/usr/bin/python3 "$here/check_outlines.py" \
  "$work/closed_out.dxf" closed 1 84+4pi \
  "$work/two_out.dxf" closed 1 36 \
  "$work/bridge_out.dxf" closed 1 200 \
  "$work/no_area_out.dxf" none 0 0 || fail "the outlines in the written drawings"
[ -n "${E2E_KEEP:-}" ] || rm -rf "$work"
echo "e2e session ok (release $release, $module)"
