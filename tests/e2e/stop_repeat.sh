#!/usr/bin/env bash
# The stop session as a tool: closes the main dialog during 20 long runs and prints how long
# each command took to end after its stop, flagging those over a second.
#   tests/e2e/stop_repeat.sh [--release R] [--proc x64|x86] [--repeat N] [--limit MS]
# Uses the build in out/<proc> (E2E_BUILD_DIR overrides), built beforehand (make build).
set -u
top=$(cd "$(dirname "$0")/../.." && pwd)
release=20 proc=x64 repeat=20 limit=1000
while [ $# -gt 0 ]; do
  case $1 in
    --release) release=$2; shift 2 ;;
    --proc) proc=$2; shift 2 ;;
    --repeat) repeat=$2; shift 2 ;;
    --limit) limit=$2; shift 2 ;;
    *) echo "usage: $0 [--release R] [--proc x64|x86] [--repeat N] [--limit MS]" >&2; exit 2 ;;
  esac
done
build=${E2E_BUILD_DIR:-$top/out/$proc}
P=$(tr a-z A-Z <<<"$proc")
module=Rimtrace$release$P.arx
for f in "$build/r$release/acad.exe" "$build/r$release/$module" "$build/r$release/e2e_probe.arx" \
         "$build/driver/ui_driver.exe"; do
  [ -f "$f" ] || { echo "missing $f: build first" >&2; exit 1; }
done
cd "$build/r$release" || exit 1
run=("$top/tests/e2e/e2e_stop.sh" "$top/tools/wine-run.sh" "$build/r$release/acad.exe"
     "$build/driver/ui_driver.exe" "$module" "$release" "$repeat" 100000)
# Every stop is measured; the limit is applied to the figures afterwards, so that all of
# them are printed.
if [ -n "${DISPLAY:-}" ]; then
  log=$("${run[@]}")
else
  log=$(xvfb-run -a -s "-screen 0 1280x1024x24" "${run[@]}")
fi
rc=$?
echo "$log" | grep -E '^(stop |outlines|e2e stop|FAIL)'
[ $rc -eq 0 ] || exit $rc
over=$(sed -n 's/^stop .* ended after \([0-9]*\) ms$/\1/p' <<<"$log" | awk -v l="$limit" '$1 > l' | wc -l)
echo "$over of $repeat stops took longer than $limit ms"
[ "$over" -eq 0 ]
