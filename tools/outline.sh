#!/usr/bin/env bash
# Runs the engine once over a DXF drawing, as START would, and writes the drawing with the
# outlines appended:
#   tools/outline.sh IN.dxf OUT.dxf [--tolerance T] [--release R] [--proc x64|x86]
# Builds the engine runner of that release (20) and processor (x64) when it is missing or
# out of date, runs it under Wine and prints its stage times and counts. The last line is
# "result: closed|open|none vertices=N seconds=S". OUTLINE_BUILD_DIR names a build
# directory other than out/<proc>; OUTLINE_NO_BUILD=1 runs the runner as it stands.
set -u
top=$(cd "$(dirname "$0")/.." && pwd)
usage() {
  echo "usage: tools/outline.sh IN.dxf OUT.dxf [--tolerance T] [--release R] [--proc x64|x86]" >&2
  echo "result: none vertices=0 seconds=0"
  exit 2
}

release=20
proc=x64
runner_args=()
files=()
while [ $# -gt 0 ]; do
  case "$1" in
    --tolerance) [ $# -ge 2 ] || usage; runner_args+=(--tolerance "$2"); shift 2 ;;
    --release) [ $# -ge 2 ] || usage; release=$2; shift 2 ;;
    --proc) [ $# -ge 2 ] || usage; proc=$2; shift 2 ;;
    -*) usage ;;
    *) files+=("$1"); shift ;;
  esac
done
[ ${#files[@]} -eq 2 ] || usage
case "$release" in 17|18|19|20) ;; *) usage ;; esac
case "$proc" in x64|x86) ;; *) usage ;; esac

in=$(realpath -e "${files[0]}" 2>/dev/null) || { echo "no such drawing: ${files[0]}" >&2; usage; }
out=$(realpath -m "${files[1]}")
# Wine sees the Unix file system as drive Z:.
winpath() { printf 'Z:%s' "${1//\//\\}"; }

build=${OUTLINE_BUILD_DIR:-$top/out/$proc}
log=$(mktemp)
trap 'rm -f "$log"' EXIT
if [ ! -f "$build/build.ninja" ]; then
  bash "$top/tools/setup.sh" >"$log" 2>&1 &&
    cmake -S "$top" -B "$build" -G Ninja \
      -DCMAKE_TOOLCHAIN_FILE="$top/cmake/toolchain-$proc.cmake" >>"$log" 2>&1 ||
    { cat "$log" >&2; echo "result: none vertices=0 seconds=0"; exit 2; }
fi
if [ "${OUTLINE_NO_BUILD:-0}" != 1 ] &&
  ! cmake --build "$build" --target "outline_runner_$release" >"$log" 2>&1; then
  tail -40 "$log" >&2
  echo "result: none vertices=0 seconds=0"
  exit 2
fi

export WINEPREFIX=${WINEPREFIX:-$top/out/wineprefix}
export WINEDEBUG=${WINEDEBUG:--all}
export WINEDLLOVERRIDES=${WINEDLLOVERRIDES:-mscoree,mshtml=}
# Message boxes need a display.
display=()
[ -n "${DISPLAY:-}" ] || display=(xvfb-run -a)

cd "$build/r$release" || exit 2
"${display[@]}" wine ./outline_runner.exe "$(winpath "$in")" "$(winpath "$out")" \
  "${runner_args[@]}" >"$log" 2>&1 </dev/null
rc=$?
# Wine's own lines may follow the runner's; its result line goes last.
grep -v '^result: ' "$log" | tr -d '\r'
result=$(grep '^result: ' "$log" | tail -1 | tr -d '\r')
echo "${result:-result: none vertices=0 seconds=0}"
[ -n "$result" ] || [ $rc -ne 0 ] || rc=1
exit $rc
