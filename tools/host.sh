#!/usr/bin/env bash
# Runs the stand-in AutoCAD of one release and processor under Wine:
#   tools/host.sh [--release R] [--proc x64|x86] [acad.exe arguments]
# e.g. tools/host.sh --release 18 drawing.dxf /b script.scr
# Builds the host when it is missing or out of date, uses the project's private Wine
# prefix and, when no X display is set, one from Xvfb. Standard input and output pass
# through; the exit status is the host's. Unix paths among the arguments become Windows
# paths; inside a script, paths must already be Windows paths (as `winepath -w` gives
# them) or relative to the current folder.
set -u
top=$(cd "$(dirname "$0")/.." && pwd)
release=20
proc=x64
usage() {
  echo "usage: tools/host.sh [--release 17|18|19|20] [--proc x64|x86] [DRAWING.dxf] [/b SCRIPT]" >&2
  exit 2
}
while [ $# -gt 0 ]; do
  case $1 in
    --release) [ $# -ge 2 ] || usage; release=$2; shift 2 ;;
    --proc) [ $# -ge 2 ] || usage; proc=$2; shift 2 ;;
    --help|-h) usage ;;
    *) break ;;
  esac
done
case $release in 17|18|19|20) ;; *) usage ;; esac
case $proc in x64|x86) ;; *) usage ;; esac

export WINEPREFIX=${WINEPREFIX:-$top/out/wineprefix}
export WINEDEBUG=${WINEDEBUG:--all}
export WINEDLLOVERRIDES=${WINEDLLOVERRIDES:-mscoree,mshtml=}
build=${HOST_BUILD_DIR:-$top/out/$proc}

# Building goes to standard error, so that standard output is the host's alone.
{
  if [ ! -f "$build/build.ninja" ] || [ ! -f "$WINEPREFIX/.done" ]; then
    bash "$top/tools/setup.sh" || exit 1
  fi
  if [ ! -f "$build/build.ninja" ]; then
    cmake -S "$top" -B "$build" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$top/cmake/toolchain-$proc.cmake" >/dev/null || exit 1
  fi
  cmake --build "$build" --target "acad_$release" || exit 1
} >&2 || exit 1
acad="$build/r$release/acad.exe"
[ -f "$acad" ] || { echo "host.sh: $acad was not built" >&2; exit 1; }

# Host switches stay; anything else with a slash in it is a Unix path.
args=()
for a in "$@"; do
  case $a in
    /b|/B|/test|/TEST) args+=("$a") ;;
    */*) args+=("$(winepath -w "$a" 2>/dev/null)") ;;
    *) args+=("$a") ;;
  esac
done

if [ -n "${DISPLAY:-}" ]; then
  exec wine "$acad" "${args[@]}"
else
  exec xvfb-run -a -s "-screen 0 1280x1024x24" wine "$acad" "${args[@]}"
fi
