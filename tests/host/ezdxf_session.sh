#!/usr/bin/env bash
# ezdxf's view of the host: drawings that ezdxf writes now (not kept) are opened in the
# host and written again; each written file must hold what ezdxf wrote and pass ezdxf's
# audit. The fixtures of dxf/ are written by the host and audited too.
set -u
wine_run=$1 acad=$2 here=$3
python=/usr/bin/python3
work=host_ezdxf_tmp
rm -rf "$work"
mkdir -p "$work"
fail() { echo "FAIL: $*"; [ -n "${out:-}" ] && { echo "--- host output ---"; echo "$out"; }; exit 1; }
made=$("$python" "$here/ezdxf_check.py" make "$work" --curves) || fail "ezdxf could not write its drawings"
fixtures=()
for f in "$here"/dxf/*.dxf; do
  name=$(basename "$f")
  cp "$f" "$work/$name"
  fixtures+=("$name")
done
script="$work/session.scr"
: > "$script"
for name in $made "${fixtures[@]}"; do
  printf 'OPEN %s\r\nDXFOUT %s\r\n' "$work/$name" "$work/${name%.dxf}.out.dxf" >> "$script"
done
printf 'QUIT\r\n' >> "$script"
out=$("$wine_run" "$acad" /b "$script")
status=$?
out=$(tr -d '\r' <<<"$out")
[ $status -eq 0 ] || fail "host exited with $status"
grep -q 'Invalid or incomplete DXF' <<<"$out" && fail "the host refused a drawing"
grep -q 'does not hold them' <<<"$out" && fail "the host left entities out"
rc=0
for name in $made; do
  "$python" "$here/ezdxf_check.py" compare "$work/$name" "$work/${name%.dxf}.out.dxf" || rc=1
done
outputs=()
for name in $made "${fixtures[@]}"; do outputs+=("$work/${name%.dxf}.out.dxf"); done
"$python" "$here/ezdxf_check.py" audit "${outputs[@]}" || rc=1
[ $rc -eq 0 ] || fail "ezdxf disagrees with the host"
rm -rf "$work"
echo "ezdxf session ok"
