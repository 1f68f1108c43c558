#!/usr/bin/env bash
# tools/outline.sh on the runner's drawings: every figure gets one closed outline whose
# area matches within 1%, a lone circle gets none and its message, and the drawing of
# 10 150 curves finishes with its stage times; a tolerance that is negative or not a finite
# number is refused.
#   outline_session.sh BUILD_DIR RELEASE PROC
set -u
here=$(cd "$(dirname "$0")" && pwd)
top=$(cd "$here/../.." && pwd)
build=$1 release=$2 proc=$3
py=/usr/bin/python3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail=0
bad() { echo "FAIL: $*"; fail=1; }

"$py" "$here/make_drawings.py" "$work" >"$work/areas" || { echo "FAIL: no drawings"; exit 1; }
while read -r name area; do
  out="$work/$name.out.dxf"
  OUTLINE_BUILD_DIR=$build OUTLINE_NO_BUILD=1 \
    "$top/tools/outline.sh" "$work/$name.dxf" "$out" --release "$release" --proc "$proc" \
    >"$work/$name.log" 2>&1
  rc=$?
  last=$(tail -1 "$work/$name.log")
  echo "$name: $last"
  [ $rc -eq 0 ] || { bad "$name: exit code $rc"; cat "$work/$name.log"; continue; }
  if [ "$area" = 0.0 ]; then
    [[ $last == "result: none vertices=0 "* ]] || bad "$name: $last"
    grep -qx 'message: Closed area was not found!' "$work/$name.log" || bad "$name: no message"
    continue
  fi
  [[ $last == "result: closed vertices="* ]] || bad "$name: $last"
  for stage in copy "plane groups" split clean graph walk output; do
    grep -q "^stage $stage: " "$work/$name.log" || bad "$name: no time for $stage"
  done
  read -r _ polylines _ closed _ got < <("$py" "$here/outline_area.py" "$out")
  [ "$polylines" = 1 ] && [ "$closed" = 1 ] || bad "$name: $polylines polylines, $closed closed"
  "$py" -c "import sys; a, b = float(sys.argv[1]), float(sys.argv[2]); sys.exit(abs(a - b) > 0.01 * b)" \
    "$got" "$area" || bad "$name: area $got, expected $area"
done <"$work/areas"

# A tolerance the settings could not hold is refused before the drawing is opened.
first=$(head -1 "$work/areas" | cut -d' ' -f1)
for tolerance in -0.01 nan inf; do
  OUTLINE_BUILD_DIR=$build OUTLINE_NO_BUILD=1 \
    "$top/tools/outline.sh" "$work/$first.dxf" "$work/refused.dxf" --tolerance "$tolerance" \
    --release "$release" --proc "$proc" >"$work/refused.log" 2>&1
  rc=$?
  [ $rc -eq 2 ] && grep -q "^bad tolerance: $tolerance" "$work/refused.log" ||
    { bad "tolerance $tolerance: exit code $rc"; cat "$work/refused.log"; }
done
exit $fail
