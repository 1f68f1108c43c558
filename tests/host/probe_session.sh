#!/usr/bin/env bash
# Loads the probe module into the host from a script, runs its command, unloads it and
# checks what the command line showed. PROBE asks for a selection; the empty line after
# it is that answer.
set -u
wine_run=$1 acad=$2 release=$3
script=probe_session.scr
printf '%s\r\n' ARX Load arx_probe.arx PROBE '' probe '' ARX Unload arx_probe.arx PROBE NOSUCH QUIT > "$script"
out=$("$wine_run" "$acad" /b "$script")
status=$?
out=$(tr -d '\r' <<<"$out")
rm -f "$script"
fail() { echo "FAIL: $*"; echo "--- host output ---"; echo "$out"; exit 1; }
[ $status -eq 0 ] || fail "host exited with $status"
grep -q 'probe loaded' <<<"$out" || fail "module did not load"
n=$(grep -c "probe: release $release, wide text, main window yes, distance 5, angle 1.5708, selection -5001 (0)" <<<"$out")
[ "$n" -eq 2 ] || fail "PROBE ran $n times, expected 2 (global and local name)"
grep -q 'probe unloaded' <<<"$out" || fail "module did not unload"
grep -q 'Unknown command "PROBE"' <<<"$out" || fail "PROBE still known after unload"
grep -q 'Unknown command "NOSUCH"' <<<"$out" || fail "unknown command not reported"
echo "probe session ok (release $release)"
