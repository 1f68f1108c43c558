#!/usr/bin/env bash
# The main job: a drawing traced by the plug-in in the stand-in host, played through its
# dialog as a user would (RIMTRACE, SELECT, ALL, START, wait, EXIT).
#   tools/run.sh [DRAWING.dxf] [RELEASE] [PROC]     (make run DRAWING=... RELEASE=... PROC=...)
# Writes out/run/NAME.dxf (the drawing with its outline) and out/run/NAME.png, and prints
# "result: TEXT" last: the dialog's result, or the message that was shown. With DISPLAY
# set the windows are visible while it plays; without one it runs under Xvfb.
set -u
top=$(cd "$(dirname "$0")/.." && pwd)
drawing=${1:-$top/samples/bracket.dxf}
release=${2:-20}
proc=${3:-x64}
case $release in 17|18|19|20) ;; *) echo "RELEASE must be 17, 18, 19 or 20" >&2; exit 2 ;; esac
case $proc in x64|x86) ;; *) echo "PROC must be x64 or x86" >&2; exit 2 ;; esac
[ -f "$drawing" ] || { echo "no drawing $drawing" >&2; exit 2; }
drawing=$(cd "$(dirname "$drawing")" && pwd)/$(basename "$drawing")

bash "$top/tools/setup.sh" || exit 1
build=$top/out/$proc
if [ ! -f "$build/build.ninja" ]; then
  cmake -S "$top" -B "$build" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$top/cmake/toolchain-$proc.cmake" >/dev/null ||
    exit 1
fi
proc_name=$(tr a-z A-Z <<<"$proc")
module=Rimtrace$release$proc_name.arx
echo "building the host, the module $module and the UI driver..."
cmake --build "$build" --target "acad_$release" "rimtrace_arx_$release" ui_driver >/dev/null || {
  echo "build failed" >&2
  exit 1
}

if [ -z "${DISPLAY:-}" ]; then
  exec xvfb-run -a -s "-screen 0 1280x1024x24" "$0" "$drawing" "$release" "$proc"
fi

export WINEPREFIX=${WINEPREFIX:-$top/out/wineprefix}
export WINEDEBUG=${WINEDEBUG:--all}
winpath() { local p; p=$(cd "$(dirname "$1")" && pwd)/$(basename "$1"); printf 'Z:%s' "${p//\//\\}"; }

name=$(basename "$drawing" .dxf)
out=$top/out/run
work=$out/$name.session
rm -rf "$work"
mkdir -p "$work"
result_dxf=$out/$name.dxf
result_png=$out/$name.png
rm -f "$result_dxf" "$result_png"

printf '%s\r\n' "ARX Load $(winpath "$build/r$release/$module")" RIMTRACE ALL "" \
  "DXFOUT $(winpath "$result_dxf")" "PNGOUT $(winpath "$result_png") 1280x960" QUIT > "$work/host.scr"
title='"Rimtrace (Pello)"'
cat > "$work/driver.txt" <<DRV
window $title 120000
click 1000
gone 120000
window $title 120000
waitenabled 1002 1
click 1002
untiltext 1006 "Processing completed..." 3600000
print 1003
click 1005
gone
DRV

"$top/tools/wine-run.sh" "$build/r$release/acad.exe" "$(winpath "$drawing")" /b "$(winpath "$work/host.scr")" \
  > "$work/host.out" 2>&1 &
host=$!
"$top/tools/wine-run.sh" "$build/driver/ui_driver.exe" --timeout 60000 "$(winpath "$work/driver.txt")" \
  > "$work/driver.out" 2>&1
driver_rc=$?
[ $driver_rc -eq 0 ] || kill "$host" 2>/dev/null
wait "$host"
host_rc=$?
tr -d '\r' < "$work/host.out" | sed 's/^/host: /'
[ $driver_rc -eq 0 ] || { tr -d '\r' < "$work/driver.out" | sed 's/^/driver: /'; echo "result: the UI driver failed"; exit 1; }
[ $host_rc -eq 0 ] || { echo "result: the host ended with $host_rc"; exit 1; }
echo "drawing with its outline: $result_dxf"
echo "picture: $result_png"
# A message shown during the run is the result; otherwise the dialog's result text.
unquote() { sed -e 's/^"//' -e 's/"$//' -e 's/\\"/"/g' -e 's/\\n/ /g'; }
box=$(tr -d '\r' < "$work/driver.out" | sed -n 's/^box "[^"]*" //p' | tail -1 | unquote)
text=$(tr -d '\r' < "$work/driver.out" | sed -n 's/^print 1003 //p' | tail -1 | unquote)
echo "result: ${box:-$text}"
