#!/usr/bin/env bash
# The engine against a reference outline from shapely (GEOS), side by side in one run:
#   tools/bench.sh            (make bench)
# For a grid of unit squares made of separate lines and for random overlapping rectangles
# and circles, of about 1 000, 10 000 and 100 000 curves each, prints the engine's stage
# times and run time (the runner of release 20, x64), the reference's time, their ratio,
# the runner's peak memory and the outline areas of both. Prints figures only; it fails
# only when it cannot build or run, and warns where an outline is open or its area differs
# from the reference's by more than 0.5 %: such a time is not the time of an outline.
# The random drawings run at the tolerance BENCH_RANDOM_TOLERANCE (0.001), at which their
# crossings stay apart and the outline matches GEOS's; the grids at the default.
# BENCH_BUILD_DIR names the build directory (out/x64), BENCH_SIZES the curve counts
# ("1000 10000 100000"), BENCH_KINDS the drawings ("grid random"), BENCH_REPEAT the runs
# per drawing (3).
set -u
top=$(cd "$(dirname "$0")/.." && pwd)
py=/usr/bin/python3
build=${BENCH_BUILD_DIR:-$top/out/x64}
sizes=${BENCH_SIZES:-1000 10000 100000}
kinds=${BENCH_KINDS:-grid random}
drawings=$build/bench
mkdir -p "$drawings"
log=$(mktemp)
trap 'rm -f "$log"' EXIT

if [ ! -f "$build/build.ninja" ]; then
  bash "$top/tools/setup.sh" >"$log" 2>&1 &&
    cmake -S "$top" -B "$build" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$top/cmake/toolchain-x64.cmake" \
      >>"$log" 2>&1 || { cat "$log" >&2; exit 2; }
fi
cmake --build "$build" --target outline_runner_20 >"$log" 2>&1 || { tail -40 "$log" >&2; exit 2; }
"$py" -c 'import ezdxf, shapely' 2>/dev/null || { echo "bench: run tools/setup.sh first" >&2; exit 2; }

# Drawings are made once per version of their generator.
stamp=$(md5sum "$top/tools/bench/drawings.py" | cut -c1-12)

cpu=$(grep -m1 '^model name' /proc/cpuinfo | cut -d: -f2- | sed 's/^ *//')
mem=$(awk '/^MemTotal/ {printf "%.1f GiB", $2 / 1048576}' /proc/meminfo)
echo "machine: $(nproc) processors, ${cpu:-unknown CPU}, $mem"
echo "engine: outline_runner release 20 x64 ($build); reference: shapely $("$py" -c 'import shapely; print(shapely.__version__)') / GEOS"
echo
stages=(copy "plane groups" split clean graph walk output)
random_tolerance=${BENCH_RANDOM_TOLERANCE:-0.001}
printf '%-7s %7s %6s | %6s %6s %7s %7s %7s %6s %6s %6s | %8s %8s %6s | %7s | %s\n' \
  kind curves tol copy groups split sample clean graph walk output engine GEOS ratio "peak" \
  "result (area engine / reference)"
warnings=()
declare -A run
for kind in $kinds; do
  for n in $sizes; do
    dxf=$drawings/$kind-$n-$stamp.dxf
    if [ ! -f "$dxf" ]; then
      "$py" "$top/tools/bench/drawings.py" "$drawings" "$kind" "$n" >"$log" 2>&1 || { cat "$log" >&2; exit 2; }
      mv "$drawings/$kind-$n.dxf" "$dxf"
    fi
    out=$drawings/$kind-$n.out.dxf
    # The engine runs a few times and keeps its fastest run, so that its growth compares
    # like with like on a busy machine; the reference does so below 50 000 curves only,
    # where a run takes seconds, not a minute.
    repeat=${BENCH_REPEAT:-3}
    ref_repeat=$(( n < 50000 ? repeat : 1 ))
    best=
    tolerance=(); tol=0.02
    if [ "$kind" = random ]; then tolerance=(--tolerance "$random_tolerance"); tol=$random_tolerance; fi
    for _ in $(seq "$repeat"); do
      OUTLINE_BUILD_DIR=$build OUTLINE_NO_BUILD=1 "$top/tools/outline.sh" "$dxf" "$out" "${tolerance[@]}" >"$log.run" 2>&1 ||
        { tail -20 "$log.run" >&2; echo "bench: the runner failed on $dxf" >&2; exit 2; }
      t=$(sed -n 's/^run: \([0-9.]*\) s$/\1/p' "$log.run")
      if [ -z "$best" ] || awk -v a="$t" -v b="$best" 'BEGIN { exit !(a < b) }'; then
        best=$t
        cp "$log.run" "$log"
      fi
    done
    rm -f "$log.run"
    engine=$(sed -n 's/^run: \([0-9.]*\) s$/\1/p' "$log")
    curves=$(sed -n 's/^curves in: //p' "$log")
    peak=$(sed -n 's/^peak memory: \([0-9]*\) KiB$/\1/p' "$log")
    result=$(tail -1 "$log" | sed -n 's/^result: \([a-z]*\) .*/\1/p')
    times=()
    for s in "${stages[@]}"; do times+=("$(sed -n "s/^stage $s: \([0-9.]*\) s$/\1/p" "$log")"); done
    sampling=$(sed -n 's/^sampling (in split): \([0-9.]*\) s$/\1/p' "$log")
    # The sampling pass is part of the split stage: its column follows split's.
    times=("${times[0]}" "${times[1]}" "${times[2]}" "${sampling:-0}" "${times[@]:3}")
    "$py" "$top/tools/bench/reference.py" "$dxf" "$out" --repeat "$ref_repeat" >"$log" 2>&1 || { cat "$log" >&2; exit 2; }
    ref=$(sed -n 's/^reference: \([0-9.]*\) s$/\1/p' "$log")
    ref_area=$(sed -n 's/^reference area: //p' "$log")
    eng_area=$(sed -n 's/^engine area: //p' "$log")
    run[$kind-$n]=$engine
    if [ "$result" != closed ] || ! awk -v a="$eng_area" -v b="$ref_area" \
      'BEGIN { d = a - b; if (d < 0) d = -d; exit !(b > 0 && d <= 0.005 * b) }'; then
      warnings+=("WARNING: $kind $curves: outline $result, area $eng_area against $ref_area: not the time of the outline")
    fi
    printf '%-7s %7s %6s | %6.3f %6.3f %7.3f %7.3f %7.3f %6.3f %6.3f %6.3f | %8.3f %8.3f %6.2f | %4d MiB | %s %.1f / %.1f\n' \
      "$kind" "$curves" "$tol" "${times[@]}" "$engine" "$ref" \
      "$(awk -v a="$engine" -v b="$ref" 'BEGIN { print (b > 0 ? a / b : 0) }')" \
      "$((peak / 1024))" "$result" "$eng_area" "$ref_area"
  done
done
for w in "${warnings[@]}"; do echo "$w"; done
echo
echo "times in seconds; sample = the sampling pass, part of split; tol = the tolerance setting;"
echo "engine = the run of all stages (drawing load excluded), GEOS = noding,"
echo "polygonize, union and exterior (file reading excluded); ratio = engine / GEOS; the"
echo "engine's figures are its fastest of ${BENCH_REPEAT:-3} runs, GEOS's too below 50 000 curves."
for kind in $kinds; do
  prev=
  for n in $sizes; do
    if [ -n "$prev" ]; then
      awk -v k="$kind" -v a="${run[$kind-$prev]}" -v b="${run[$kind-$n]}" -v p="$prev" -v n="$n" \
        'BEGIN { printf "growth %s %s -> %s curves: %.1fx\n", k, p, n, (a > 0 ? b / a : 0) }'
    fi
    prev=$n
  done
done
exit 0
